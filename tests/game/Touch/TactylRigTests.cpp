/*
 * Checks which on-screen controls the touch rig shows while walking, driving, reading the book and
 * carrying an object. The fixture builds a rig from plain objects, fills the component's
 * references from JSON and only then activates it, so each test begins in the walking state. From
 * there the tests call the rig directly, raise the named events it listens to or inject the G key,
 * and read back active states and the look and place of the use button. Controls are addressed by
 * their index in one list, so the order of that list matters.
 */
#include <gtest/gtest.h>

#include "engine/Content/EventChannel.h"
#include "engine/Input/Input.h"
#include "engine/Widgets/ButtonSpriteAnimator.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/UiImage.h"
#include "game/Events/NamedEvents.h"
#include "game/Touch/TactylRig.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ReadFields.h"

using engine::SceneObject;

namespace {

// A reference in the form the field reader takes; the path is looked up below the rig object.
nlohmann::json Obj(const char* path) {
    return {{"object", path}};
}

class TactylRigTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // Inactive until the fields are read, so that the rig does not start up with its
        // references still empty.
        rigObject->SetActive(false);
        auto Control = [this](const char* name) {
            return SceneObject::Create(name, &rigObject->GetTransform());
        };
        // The tests rely on this order: 0 to 4 are the walking controls, 5 is the drop button and
        // 6 the camera button.
        controls = {Control("Joystick"), Control("TouchZone"), Control("Run"),   Control("Jump"),
                    Control("Crouch"),   Control("Drop"),      Control("Camera")};
        SceneObject* parent = Control("UseParent");
        parent->AddComponent<engine::RectTransform>();
        use = SceneObject::Create("Use", &parent->GetTransform());
        use->AddComponent<engine::UiImage>();
        animator = use->AddComponent<engine::ButtonSpriteAnimator>();
        walkPlace = Control("WalkPlace")->AddComponent<engine::RectTransform>();
        // The two places differ in both coordinates, so the position read back tells which of them
        // was applied.
        walkPlace->SetAnchoredPosition({-100.0f, 120.0f});
        drivePlace = Control("DrivePlace")->AddComponent<engine::RectTransform>();
        drivePlace->SetAnchoredPosition({-200.0f, 60.0f});

        rig = rigObject->AddComponent<TactylRig>();
        nlohmann::json fields = {
            {"joystickGO", Obj("Joystick")},
            {"touchZoneGO", Obj("TouchZone")},
            {"runButtonGO", Obj("Run")},
            {"jumpButtonGO", Obj("Jump")},
            {"crouchButtonGO", Obj("Crouch")},
            {"dropButtonGO", Obj("Drop")},
            {"cameraButtonGO", Obj("Camera")},
            {"useButton", Obj("UseParent/Use")},
            {"useButtonPlayerTransform", Obj("WalkPlace")},
            {"useButtonVehicleTransform", Obj("DrivePlace")},
            {"useButtonHandSprite", "Ui/Sprites/Control"},
            {"useButtonExitCarSprite", "Ui/Sprites/Panel"},
        };
        testing_support::ReadFieldsIn(*rig, fields, *rigObject);
        rigObject->SetActive(true);
    }
    // The rig moves the button's parent, so the place is read there and not on the button.
    engine::Vector2 UsePlace() const {
        return use->Parent()->GetComponent<engine::RectTransform>()->AnchoredPosition();
    }
    const engine::Sprite* UseSprite() const { return animator->NormalSprite(); }

    bool Shown(int i) const { return controls[i]->ActiveInHierarchy(); }
    bool Drop() const { return Shown(5); }
    void PressG() {
        engine::Input::InjectKey(engine::Key::G, true);
        Step();
        engine::Input::InjectKey(engine::Key::G, false);
    }

    SceneObject* rigObject = SceneObject::Create("Rig");
    std::vector<SceneObject*> controls;
    SceneObject* use = nullptr;
    engine::ButtonSpriteAnimator* animator = nullptr;
    engine::RectTransform* walkPlace = nullptr;
    engine::RectTransform* drivePlace = nullptr;
    TactylRig* rig = nullptr;
};

}  // namespace

TEST_F(TactylRigTest, WalkingAndDrivingShowTheirControlsAndTheUseButtonChangesLook) {
    // At start: the walking look, the drop button hidden.
    EXPECT_EQ(UseSprite()->Name(), "Control");
    EXPECT_EQ(UsePlace(), engine::Vector2(-100.0f, 120.0f));
    EXPECT_FALSE(Drop());

    // Getting in: walking controls away, the camera button, the exit look.
    rig->DisableRig(false);
    // The camera button is asked for separately, as are the exit look and place.
    rig->EnableCameraButton();
    rig->ChangeUseButtonSprite_ExitCar();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Shown(i)) << i;
    EXPECT_TRUE(rig->CameraButtonEnabled());
    EXPECT_TRUE(rig->UseButtonEnabled());
    EXPECT_EQ(UseSprite()->Name(), "Panel");
    EXPECT_EQ(UsePlace(), engine::Vector2(-200.0f, 60.0f));
    // Turned off here so that its return below is the work of EnableRig(true).
    rig->DisableUseButton();
    EXPECT_FALSE(rig->UseButtonEnabled());

    // Getting out.
    rig->EnableRig(true);
    // EnableRig(true) brings up the camera button as well, so this call has to come after it.
    rig->DisableCameraButton();
    rig->ChangeUseButtonSprite_Hand();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Shown(i)) << i;
    EXPECT_FALSE(rig->CameraButtonEnabled());
    EXPECT_TRUE(rig->UseButtonEnabled());
    EXPECT_EQ(UseSprite()->Name(), "Control");
}

TEST_F(TactylRigTest, TheBookHidesEveryControlAndClosingItBringsBackTheCameraAndTheDropButton) {
    using engine::EventChannel;
    // A carry is begun first, so the drop button is up when the book opens and has to come back
    // when it closes.
    EventChannel::Get(NamedEvents::OnObjectCarryStart)->Raise();
    EXPECT_TRUE(Drop());
    EventChannel::Get(NamedEvents::OnSurvivalBookShow)->Raise(static_cast<engine::Object*>(nullptr));
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(Shown(i)) << i;
    EXPECT_FALSE(rig->UseButtonEnabled());
    EventChannel::Get(NamedEvents::OnSurvivalBookHide)->Raise(static_cast<engine::Object*>(nullptr));
    // Closing the book shows the camera button whether walking or driving.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(Shown(i)) << i;
    EXPECT_TRUE(rig->UseButtonEnabled());
}

TEST_F(TactylRigTest, OnlyADropPressInAWatchFrameEndsTheCarry) {
    // Not carrying, the watch puts the drop button down in each frame it looks: find two looks.
    auto StepSeesLook = [this] {
        // Forced on before every frame, so finding it off after the step means the watch looked in
        // that frame.
        controls[5]->SetActive(true);
        Step();
        return !Drop();
    };
    // The first loop only lines up with a look; the second counts the frames to the next one. With
    // looks in frames 20 and 40, frames 21 to 39 raise the count from 1 to 20 and frame 40 ends
    // it. The limit of 60 stops a watch that never looks from hanging the test.
    int frame = 0;
    while (!StepSeesLook()) ASSERT_LT(++frame, 60);
    int period = 1;
    while (!StepSeesLook()) ASSERT_LT(++period, 60);
    // 0.33 × 60 is 19.8, so the wait is first over in the 20th frame.
    EXPECT_EQ(period, 20);  // 0.33 s at 60 frames a second

    // Just after a look: a press between looks goes unseen, one in a look's frame drops.
    rig->HandleObjectCarryStart();
    engine::Input::InjectKey(engine::Key::G, true);
    Step();
    engine::Input::InjectKey(engine::Key::G, false);
    // One frame with the key and 18 without make 19, which stops just short of the next look. The
    // step after that is the 20th, and there the press is seen.
    Step(period - 2);
    EXPECT_TRUE(rig->CarryingObject());
    EXPECT_TRUE(Drop());
    engine::Input::InjectKey(engine::Key::G, true);
    Step();
    engine::Input::InjectKey(engine::Key::G, false);
    EXPECT_FALSE(rig->CarryingObject());
    EXPECT_FALSE(Drop());
}
