/*
 * Exercises the binding between a character and the interface parts under a root, together with
 * the local player interface and the raycast manager. The fixture makes a HUD root, and its
 * RecordingPart children write their attach and detach calls into one shared recorder, so tests
 * can compare the order of calls across parts. Characters are real scene objects that tests
 * destroy by hand, to check that either side of a binding can go first. The PlayerUI tests remove
 * the fixture's HUD before they build their own interface.
 */
#include <gmock/gmock.h>

#include "engine/Content/EventChannel.h"
#include "engine/Input/Input.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/EventSystem.h"
#include "engine/Widgets/GraphicRaycaster.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"
#include "tests/ui/RecordingPart.h"
#include "ui/Character/CharacterUI.h"
#include "ui/Character/CharacterUIBehaviour.h"
#include "ui/Character/PlayerUI.h"
#include "ui/Character/RaycastManagerUI.h"

using engine::Object;
using engine::SceneObject;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::EventRecorder;
using TestCharacter = testing_support::PointCharacter;

namespace {

class CharacterUITest : public testing_support::EngineTest {
protected:
    TestCharacter* MakeCharacter(const char* name, SceneObject* parent = nullptr) {
        // Create takes a transform and not a scene object, so a null parent has to be split off
        // before it is dereferenced.
        return SceneObject::Create(name, parent ? &parent->GetTransform() : nullptr)
            ->AddComponent<TestCharacter>();
    }
    RecordingPart* MakePart(const char* name) {
        return SceneObject::Create(name, &hud->GetTransform())->AddComponent<RecordingPart>(&rec);
    }

    // Parts hold a plain pointer to this recorder, so it has to outlive every part that can still
    // report a detach.
    EventRecorder rec;
    // These initialisers run once the EngineTest base is constructed, in declaration order: the
    // root component needs the HUD object to exist.
    SceneObject* hud = SceneObject::Create("HUD");
    CharacterUI* root = hud->AddComponent<CharacterUI>();
};

}  // namespace

TEST_F(CharacterUITest, RebindingDetachesEachPartBeforeAttachingItAndTheSameCharacterChangesNothing) {
    MakePart("Health");
    MakePart("Ammo");
    TestCharacter* ada = MakeCharacter("Ada");
    TestCharacter* bo = MakeCharacter("Bo");
    root->AttachToCharacter(ada);
    root->AttachToCharacter(ada);
    root->AttachToCharacter(bo);
    // Joins while Bo is bound, and is attached without another AttachToCharacter call.
    MakePart("Late");
    root->AttachToCharacter(nullptr);
    // Each part is switched over completely before the next one: Health has left Ada and joined Bo
    // while Ammo is still on Ada. Two attach lines for Ada instead of four show that the repeated
    // bind was dropped.
    EXPECT_THAT(rec.Lines(), ElementsAre("Health attached(Ada)", "Ammo attached(Ada)", "Health detached(Ada)",
                                         "Health attached(Bo)", "Ammo detached(Ada)", "Ammo attached(Bo)",
                                         "Late attached(Bo)", "Health detached(Bo)", "Ammo detached(Bo)",
                                         "Late detached(Bo)"));
    EXPECT_EQ(root->Character(), nullptr);
}

TEST_F(CharacterUITest, TheCharactersDestructionDetachesEveryPartAndLeavesTheRootUnbound) {
    MakePart("Health");
    MakePart("Ammo");
    TestCharacter* ada = MakeCharacter("Ada");
    root->AttachToCharacter(ada);
    rec.Clear();
    // The detach lines still carry Ada's name, so the parts have to be told while the character
    // can still be asked for it.
    Object::DestroyImmediate(&ada->GetSceneObject());
    EXPECT_THAT(rec.Lines(), ElementsAre("Health detached(Ada)", "Ammo detached(Ada)"));
    EXPECT_EQ(root->Character(), nullptr);
}

TEST_F(CharacterUITest, ARootDestroyedBeforeItsCharacterStopsListeningToIt) {
    MakePart("Health");
    TestCharacter* ada = MakeCharacter("Ada");
    root->AttachToCharacter(ada);
    rec.Clear();
    Object::DestroyImmediate(hud);
    EXPECT_THAT(rec.Lines(), ElementsAre("Health detached(Ada)"));
    // Nothing is left listening: the character's destruction reaches no destroyed root.
    EXPECT_EQ(ada->Destroyed.Count(), 0u);
    Object::DestroyImmediate(&ada->GetSceneObject());
    // Still the one line from the root's own destruction; a second would mean the part was
    // detached twice.
    EXPECT_EQ(rec.Lines().size(), 1u);
}

TEST_F(CharacterUITest, AtStartTheRootFindsItsCharacterByItsMode) {
    struct Case {
        CharacterUI::AttachMode mode;
        bool characterAsChild;
        bool bound;
    };
    // Manual ignores even a child character. The child mode finds a character below the interface
    // but not one beside it, and the parent mode finds the one beside it.
    const Case cases[] = {
        {CharacterUI::AttachMode::Manual, true, false},
        {CharacterUI::AttachMode::ToChildCharacter, true, true},
        {CharacterUI::AttachMode::ToChildCharacter, false, false},
        {CharacterUI::AttachMode::ToParentCharacter, false, true},
    };
    for (const Case& c : cases) {
        SceneObject* top = SceneObject::Create("Top");
        SceneObject* uiObject = SceneObject::Create("UI", &top->GetTransform());
        auto* ui = uiObject->AddComponent<CharacterUI>();
        ui->SetAttachMode(c.mode);
        // A sibling branch under the same hierarchy root, or a child of the interface object.
        TestCharacter* character = MakeCharacter("Ada", c.characterAsChild ? uiObject : top);
        // The search happens during this frame, so the mode and the character must both be in
        // place before it.
        Step();
        EXPECT_EQ(ui->Character(), c.bound ? character : nullptr) << static_cast<int>(c.mode);
        Object::DestroyImmediate(top);
    }
}

TEST_F(CharacterUITest, OnePlayerInterfaceIsTheLocalOne) {
    Object::DestroyImmediate(hud);
    auto* first = SceneObject::Create("First")->AddComponent<PlayerUI>();
    // The second interface goes, so the test holds on to its object.
    SceneObject* secondObject = SceneObject::Create("Second");
    secondObject->AddComponent<PlayerUI>();
    // The first interface keeps its place as soon as both exist; the surplus component is looked
    // for only after a frame has passed.
    EXPECT_EQ(PlayerUI::LocalUI(), first);
    Step();
    EXPECT_EQ(secondObject->GetComponent<PlayerUI>(), nullptr);
    EXPECT_EQ(PlayerUI::LocalUI(), first);
    // Destroys the component alone, which is enough to clear the local interface.
    Object::DestroyImmediate(first);
    EXPECT_EQ(PlayerUI::LocalUI(), nullptr);
}

TEST_F(CharacterUITest, ThePlayerInterfaceHidesTheHudForDialoguesAndTheSummaryAndIgnoresAStrayBookHide) {
    Object::DestroyImmediate(hud);
    SceneObject* object = SceneObject::Create("PlayerUI");
    auto* group = object->AddComponent<engine::CanvasGroup>();
    // Inactive while it is put together, so that the canvas group is already set when the
    // interface wakes.
    object->SetActive(false);
    object->AddComponent<PlayerUI>()->SetCanvasGroup(group);
    object->SetActive(true);
    using engine::EventChannel;
    EventChannel::Get("OnQuestDialogueShow")->Raise();
    EXPECT_EQ(group->Alpha(), 0.0f);
    EventChannel::Get("OnQuestDialogueHide")->Raise();
    EXPECT_EQ(group->Alpha(), 1.0f);
    // The alpha is 1 at this point, so the 0 that follows can only come from this event.
    EventChannel::Get("OnGameSummary")->Raise(engine::EventArgs{});
    EXPECT_EQ(group->Alpha(), 0.0f);
    // A hide with no show before it: the interface lent nothing and moves nothing.
    SceneObject* child = SceneObject::Create("Child", &object->GetTransform());
    EventChannel::Get("OnSurvivalBookHide")->Raise(static_cast<Object*>(child));
    EXPECT_EQ(child->Parent(), object);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(CharacterUITest, TheRaycastManagerReportsStillnessAndEmptyScreen) {
    SceneObject* canvasObject = SceneObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    auto* raycast = canvasObject->AddComponent<RaycastManagerUI>();
    EXPECT_EQ(RaycastManagerUI::Instance(), raycast);
    EXPECT_EQ(raycast->GetCursorDelta(), engine::Vector2(0.0f));
    engine::Input::SetAxis("Mouse X", 3.0f);
    engine::Input::SetAxis("Mouse Y", -4.0f);
    Step();
    // These are the values of (3, -4) divided by its length, 5: 3 / 5 = 0.6 and -4 / 5 = -0.8.
    EXPECT_FLOAT_EQ(raycast->GetCursorDelta().x, 0.6f);
    EXPECT_FLOAT_EQ(raycast->GetCursorDelta().y, -0.8f);
    // The canvas has a raycaster but no graphic to hit, so the answer is null and not the canvas
    // itself.
    EXPECT_EQ(raycast->Raycast({50.0f, 50.0f}), nullptr);
    Object::DestroyImmediate(canvasObject);
    EXPECT_EQ(RaycastManagerUI::Instance(), nullptr);
}
