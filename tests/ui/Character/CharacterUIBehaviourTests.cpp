/*
 * Checks how interface parts find the root of their hierarchy, register with it and follow the
 * character it is bound to. Parts write a line to a shared recorder on attaching and detaching, so
 * the tests compare the exact calls. A part detaches once from what it was attached to, whether
 * the character changes, the part is destroyed or the root goes first. A part without a root
 * reports an error and stays unbound.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "character/Character/Character.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"
#include "tests/ui/RecordingPart.h"
#include "tests/ui/TestCharacterUI.h"
#include "ui/Character/CharacterUIBehaviour.h"

using engine::LogLevel;
using engine::SceneObject;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::EventRecorder;

namespace {

using TestCharacter = testing_support::PointCharacter;

}  // namespace

class CharacterUIBehaviourTest : public testing_support::EngineTest {
protected:
    TestCharacter* MakeCharacter(const char* name) {
        return SceneObject::Create(name)->AddComponent<TestCharacter>();
    }
    RecordingPart* MakePart(const char* name, SceneObject& parent) {
        return SceneObject::Create(name, &parent.GetTransform())->AddComponent<RecordingPart>(&rec);
    }

    // Members are set up in this order: the recorder that the parts point to comes first, and the
    // HUD object comes before its two children.
    EventRecorder rec;
    SceneObject* hud = SceneObject::Create("HUD");
    SceneObject* panels = SceneObject::Create("Panels", &hud->GetTransform());
    TestCharacterUI* root =
        SceneObject::Create("Root", &hud->GetTransform())->AddComponent<TestCharacterUI>();
};

TEST_F(CharacterUIBehaviourTest, PartsRegisterWithTheRootOfTheirHierarchyAndFollowItsCharacter) {
    // The root sits on a sibling branch: the search starts at the hierarchy's root object.
    RecordingPart* health = MakePart("Health", *panels);
    RecordingPart* ammo = MakePart("Ammo", *panels);
    EXPECT_EQ(health->CharacterUI(), root);
    EXPECT_EQ(health->Character(), nullptr);
    ASSERT_EQ(root->behaviours.size(), 2u);

    TestCharacter* ada = MakeCharacter("Ada");
    TestCharacter* bo = MakeCharacter("Bo");
    root->AttachToCharacter(ada);
    // Attaching the same character again must do nothing, so Ada's lines appear once per part.
    root->AttachToCharacter(ada);
    root->AttachToCharacter(bo);
    // One registered after binding attaches at once.
    RecordingPart* late = MakePart("Late", *panels);
    EXPECT_EQ(late->Character(), bo);
    root->AttachToCharacter(nullptr);
    // The switch from Ada to Bo goes part by part: Health detaches and attaches before Ammo is
    // touched. Null at the end only detaches, in the order of registration.
    EXPECT_THAT(rec.Lines(), ElementsAre("Health attached(Ada)", "Ammo attached(Ada)", "Health detached(Ada)",
                                         "Health attached(Bo)", "Ammo detached(Ada)", "Ammo attached(Bo)",
                                         "Late attached(Bo)", "Health detached(Bo)", "Ammo detached(Bo)",
                                         "Late detached(Bo)"));
    EXPECT_EQ(ammo->Character(), nullptr);
}

TEST_F(CharacterUIBehaviourTest, APartWithoutARootReportsItAndStaysUnbound) {
    // A hierarchy of its own, so the root under the HUD must not be found although it exists in
    // the same scene.
    SceneObject* lone = SceneObject::Create("Lone");
    RecordingPart* part = MakePart("Compass", *lone);
    EXPECT_EQ(part->CharacterUI(), nullptr);
    ASSERT_TRUE(log.Contains("No character UI found in the root game object.", LogLevel::Error));
    // The assertion above has made sure that an error entry exists, so the iterator can be used
    // without comparing it to the end.
    const auto entry = std::find_if(log.Entries().begin(), log.Entries().end(),
                                    [](const engine::LogEntry& e) { return e.level == LogLevel::Error; });
    EXPECT_EQ(entry->context, &part->GetSceneObject());
    // The part was never attached, so its destruction must not record a detach.
    engine::Object::DestroyImmediate(lone);
    EXPECT_THAT(rec.Lines(), IsEmpty());
}

TEST_F(CharacterUIBehaviourTest, ADestroyedPartLeavesItsRootAndDetachesOnce) {
    RecordingPart* health = MakePart("Health", *panels);
    MakePart("Ammo", *panels);
    root->AttachToCharacter(MakeCharacter("Ada"));
    rec.Clear();
    engine::Object::DestroyImmediate(&health->GetSceneObject());
    EXPECT_THAT(rec.Lines(), ElementsAre("Health detached(Ada)"));
    // The destroyed part has also left the root's list. Otherwise the root would keep a pointer to
    // a part that is gone.
    EXPECT_EQ(root->behaviours.size(), 1u);

    // The root gone first (in an earlier frame), the part still detaches when it goes.
    rec.Clear();
    // The step carries out the destruction, so the root is gone before the rest of the hierarchy.
    // The lines are read only after both, so a second detach of Ammo would show.
    engine::Object::Destroy(&root->GetSceneObject());
    Step();
    engine::Object::DestroyImmediate(hud);
    EXPECT_THAT(rec.Lines(), ElementsAre("Ammo detached(Ada)"));
}

TEST_F(CharacterUIBehaviourTest, ARootDestroyedWithItsPartsDetachesEachOnce) {
    MakePart("Health", *panels);
    MakePart("Ammo", *panels);
    root->AttachToCharacter(MakeCharacter("Ada"));
    rec.Clear();
    engine::Object::DestroyImmediate(hud);
    // Root and parts go in one call, and the order among them is left open. Counting each line,
    // and then the total, still catches a part that detaches twice.
    EXPECT_EQ(rec.Count("Health detached(Ada)"), 1u);
    EXPECT_EQ(rec.Count("Ammo detached(Ada)"), 1u);
    EXPECT_EQ(rec.Lines().size(), 2u);
}
