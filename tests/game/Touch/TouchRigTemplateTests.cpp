/*
 * Loads the touch rig template from the game's resources and checks it as a whole, from its wiring
 * to the input it produces. The fixture sets up a screen, an event system and an instance of the
 * template; the first test inspects components and switches the rig by direct calls, while the
 * second plays two fingers on the stick and the run button and reads the result through Input. A
 * template that fails to load leaves the rig null, so each test asserts on it before anything
 * else.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "engine/Core/Scene.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchControls.h"
#include "engine/Rendering/DisplaySettings.h"
#include "engine/Widgets/ButtonSpriteAnimator.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/EventSystem.h"
#include "engine/Widgets/OnScreenButton.h"
#include "engine/Widgets/OnScreenLookZone.h"
#include "engine/Widgets/OnScreenStick.h"
#include "game/Touch/TactylRig.h"
#include "tests/support/EngineTest.h"

using engine::Input;
using engine::SceneObject;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// The shipped rig on a 1280 x 720 screen, where its canvas's units are pixels.
class TouchRigTemplateTest : public testing_support::EngineTest {
protected:
    // The base class has already made the runtime when the scene is created from it. The
    // resolution is set before the rig is instantiated, so its canvas starts out at that size.
    TouchRigTemplateTest() : scene(runtime->CreateScene("Touch")) {
        engine::DisplaySettings::SetResolution(1280, 720, engine::FullScreenMode::Windowed);
        Input::SetMousePresent(false);
        SceneObject::Create("EventSystem", scene)->AddComponent<engine::EventSystem>();
        const auto* shipped = engine::Resources::Load<engine::Template>("Ui/TouchRig");
        // A fatal assertion cannot be used in a constructor, so the failure is left for the tests
        // to report through the null rig.
        if (!shipped) return;
        root = engine::Instantiate(*shipped);
        rig = root->GetComponent<TactylRig>();
    }
    // Paths start at the rig's root. An unknown path gives null, which Shown does not check, so
    // Shown is only for controls that exist.
    SceneObject* Child(const char* path) const {
        engine::Transform* found = root->GetTransform().Find(path);
        return found ? &found->GetSceneObject() : nullptr;
    }
    bool Shown(const char* path) const { return Child(path)->ActiveInHierarchy(); }
    // Steps two frames, so that the touch has reached the control and what the control feeds into
    // Input can be read.
    void Finger(int id, TouchPhase phase, Vector2 at) {
        Input::InjectTouch(id, phase, at);
        Step(2);
    }

    engine::Scene& scene;
    SceneObject* root = nullptr;
    TactylRig* rig = nullptr;
};

}  // namespace

TEST_F(TouchRigTemplateTest, TheRigIsWiredToItsControlsAndSwitchesThem) {
    ASSERT_NE(rig, nullptr);
    // Nothing may be logged while the template loads and starts; each entry becomes a failure of
    // its own that shows its text.
    for (const engine::LogEntry& e : log.Entries()) ADD_FAILURE() << e.message;
    const auto* canvas = root->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->SortingOrder(), 20);  // above the van's HUD
    EXPECT_NE(Child("TouchZone")->GetComponent<engine::OnScreenLookZone>(), nullptr);
    EXPECT_NE(Child("Joystick")->GetComponent<engine::OnScreenStick>(), nullptr);
    // The keys the character and the van read: crouch and the van's camera share C.
    const std::pair<const char*, const char*> keys[] = {
        {"Run", "Left Shift"}, {"Jump", "Space"}, {"Crouch", "C"},
        {"Drop", "G"},         {"Camera", "C"},   {"UseParent/Use", "E"},
    };
    for (const auto& [path, key] : keys) {
        const auto* button = Child(path)->GetComponent<engine::OnScreenButton>();
        ASSERT_NE(button, nullptr) << path;
        EXPECT_EQ(button->KeyName(), key) << path;
    }
    ASSERT_NE(rig->PhotoButton(), nullptr);
    // Compared by address: the rig must hold this very child and not another button.
    EXPECT_EQ(&rig->PhotoButton()->GetSceneObject(), Child("Photo"));

    // Walking at start: the drop button waits for a carry, the hand look is on the use button.
    const auto* look = Child("UseParent/Use")->GetComponent<engine::ButtonSpriteAnimator>();
    ASSERT_NE(look->NormalSprite(), nullptr);
    EXPECT_EQ(look->NormalSprite()->Name(), "UseHand");
    EXPECT_FALSE(Shown("Drop"));
    const char* walking[] = {"Joystick", "TouchZone", "Run", "Jump", "Crouch"};

    // With true the call takes the use button away too, unlike DisableRig(false), which leaves it
    // for the driver.
    rig->DisableRig(true);
    for (const char* path : walking) EXPECT_FALSE(Shown(path)) << path;
    EXPECT_FALSE(Shown("Camera"));
    EXPECT_FALSE(rig->UseButtonEnabled());
    // The carry begins while the controls are down, and the drop button has to be up once they
    // return.
    rig->HandleObjectCarryStart();
    rig->EnableRig(true);
    for (const char* path : walking) EXPECT_TRUE(Shown(path)) << path;
    EXPECT_TRUE(Shown("Camera"));
    EXPECT_TRUE(Shown("Drop"));
    EXPECT_TRUE(rig->UseButtonEnabled());

    // Driving: the exit look at the driving place.
    rig->ChangeUseButtonSprite_ExitCar();
    EXPECT_EQ(look->NormalSprite()->Name(), "UseExitCar");
    // Compared with the marker's own position and not with numbers, so the template's layout can
    // change without breaking the test.
    EXPECT_EQ(Child("UseParent")->GetComponent<engine::RectTransform>()->AnchoredPosition(),
              Child("UseDrivePlace")->GetComponent<engine::RectTransform>()->AnchoredPosition());
}

TEST_F(TouchRigTemplateTest, HidingTheRigMidPressStopsThePlayer) {
    ASSERT_NE(rig, nullptr);
    // The stick's middle and the run button's, in pixels from the bottom-left.
    const Vector2 stick{180, 180};
    const Vector2 run{950, 90};
    Finger(0, TouchPhase::Began, stick);
    // The finger goes from (180, 180) to (180, 380), far enough for the stick to read exactly 1.
    Finger(0, TouchPhase::Moved, stick + Vector2(0, 200));
    Finger(1, TouchPhase::Began, run);
    // Fatal, because the zeros expected below would prove nothing if the stick and the key had not
    // been on.
    ASSERT_EQ(Input::GetAxis(Input::VERTICAL), 1.0f);
    ASSERT_TRUE(Input::GetKey(engine::Key::LeftShift));

    // Neither finger has been lifted, so the controls must let go of the axis and the key because
    // they are hidden.
    rig->DisableRig(false);
    Step();
    EXPECT_EQ(Input::GetAxis(Input::HORIZONTAL), 0.0f);
    EXPECT_EQ(Input::GetAxis(Input::VERTICAL), 0.0f);
    EXPECT_FALSE(Input::GetKey(engine::Key::LeftShift));
    // Shown again under the same fingers, the controls wait for a fresh press.
    rig->EnableRig(false);
    // The same finger, still down, is dragged below the middle. A stick that took up the old drag
    // again would read a negative value here.
    Finger(0, TouchPhase::Moved, stick + Vector2(0, -200));
    EXPECT_EQ(Input::GetAxis(Input::VERTICAL), 0.0f);
}
