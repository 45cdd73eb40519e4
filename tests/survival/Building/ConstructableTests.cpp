/*
 * Follows a placed frame from its list of required materials to the finished piece, first through
 * the requirement classes alone, then through Constructable, and last through the character's
 * builder. The builder finds a frame by distance and angle, takes one unit at a time from the
 * inventory and passes it to the frame, which fills its first open entry for that material. When
 * the last entry is full the frame changes its piece's state and then announces it. Tests that
 * call Detect themselves mostly switch the timed detection off first, so that nothing else changes
 * the frame in view.
 */
#include <gmock/gmock.h>

#include <span>

#include "foundation/Utilities/PhysicsUtils.h"
#include "tests/character/Motion/ShakeAssets.h"
#include "tests/survival/Building/BuildingFixture.h"

using State = BuildingPiece::BuildingPieceState;

namespace {

TEST(BuildRequirementTest, KeepsItsAmountsInRange) {
    struct Case {
        int required, current, wantRequired, wantCurrent;
    };
    // The required amount is clamped to 0..32767 first, and the current amount then to
    // 0..required. So -2 required with 1 present gives 0 and 0, and 7 present of 3 gives 3.
    for (const Case& c : {Case{3, 1, 3, 1}, Case{-2, 1, 0, 0}, Case{3, 7, 3, 3}, Case{3, -1, 3, 0},
                          Case{100000, 5, 32767, 5}}) {
        const BuildRequirement r(1, c.required, c.current);
        EXPECT_EQ(r.RequiredAmount, c.wantRequired);
        EXPECT_EQ(r.CurrentAmount, c.wantCurrent);
    }
}

TEST(BuildRequirementsTest, FillsTheFirstOpenEntryAndEmptiesWhenAllAreFull) {
    BuildRequirements list({{1, 1, 0}, {2, 1, 0}, {1, 2, 0}});
    // Materials 0 and 3 are not in the list, so they are refused and nothing changes.
    EXPECT_FALSE(list.TryAddMaterial(0));
    EXPECT_FALSE(list.TryAddMaterial(3));
    EXPECT_TRUE(list.TryAddMaterial(1));
    // The first entry for material 1 is full after one unit, so this one goes to the third entry.
    // Two of the four units are then in, which makes 0.5.
    EXPECT_TRUE(list.TryAddMaterial(1));
    EXPECT_EQ(list.Requirements()[0].CurrentAmount, 1);
    EXPECT_EQ(list.Requirements()[2].CurrentAmount, 1);
    EXPECT_FLOAT_EQ(list.Process(), 0.5f);
    // The third entry holds 1 of 2, so of the 5 asked for just 1 goes in.
    EXPECT_TRUE(list.TryAddMaterial(1, -5));  // the absolute count, capped at what the entry lacks
    EXPECT_EQ(list.Requirements()[2].CurrentAmount, 2);
    EXPECT_TRUE(list.TryAddMaterial(2));
    EXPECT_TRUE(list.IsComplete());
    EXPECT_FLOAT_EQ(list.Process(), 1.0f);
}

TEST(BuildRequirementsTest, AListThatNeedsNoUnitsIsComplete) {
    // Nothing required would mean 0 divided by 0; both this list and an empty one count as fully
    // done instead.
    BuildRequirements none({{1, 0, 0}});
    EXPECT_TRUE(none.IsComplete());
    EXPECT_FLOAT_EQ(none.Process(), 1.0f);
    EXPECT_FLOAT_EQ(BuildRequirements().Process(), 1.0f);
}

class ConstructableTest : public BuildingTest {
protected:
    void SetUp() override { BuildingTest::SetUp(); }
    // A placed floor at (0, 0, 3), in front of the player.
    Constructable& Frame() {
        auto* floor = Make(FLOOR);
        Step();
        EXPECT_TRUE(Place(*floor, {0, 0, 3}));
        // Set before the handler is added, because the handler reads it when the frame is
        // finished.
        piece = floor;
        auto* constructable = floor->GetSceneObject().GetComponent<Constructable>();
        // Records whether the piece has already changed state when the event fires.
        // "Constructed(true)" means that listeners see the finished piece.
        constructable->Constructed.Add(
            [this] { events.Record("Constructed", piece->State() == State::Constructed); });
        return *constructable;
    }
    static const BuildMaterialDefinition* Material(int32_t id) {
        return DataDefinition<BuildMaterialDefinition>::GetWithId(id);
    }
    BuildingPiece* piece = nullptr;
    testing_support::EventRecorder events;
};

TEST_F(ConstructableTest, ThreePlanksAndTwoNailsFinishTheFrameAndASixthIsRefused) {
    Constructable& frame = Frame();
    EXPECT_EQ(piece->State(), State::Placed);
    EXPECT_TRUE(frame.TryAddMaterial(Material(PLANK)));
    EXPECT_FLOAT_EQ(frame.Progress(), 0.2f);
    EXPECT_FALSE(frame.TryAddMaterial(nullptr));
    // Together with the first plank this makes 3 planks and 1 nail, four of five units, hence 0.8
    // below.
    for (int32_t material : {PLANK, PLANK, NAIL}) EXPECT_TRUE(frame.TryAddMaterial(Material(material)));
    EXPECT_FALSE(frame.TryAddMaterial(Material(PLANK)));  // planks are full
    EXPECT_FLOAT_EQ(frame.Progress(), 0.8f);
    EXPECT_TRUE(events.Lines().empty());
    EXPECT_TRUE(frame.TryAddMaterial(Material(NAIL)));
    EXPECT_TRUE(frame.IsConstructed());
    EXPECT_THAT(events.Lines(), testing::ElementsAre("Constructed(true)"));
    // A finished frame takes nothing more.
    EXPECT_FALSE(frame.TryAddMaterial(Material(NAIL)));
    // Three planks went in. The plank refused in between adds no sound.
    EXPECT_EQ(Plays("Hammer"), 3u);  // the planks' sound, at the frame
}

TEST_F(ConstructableTest, NobodyMayStandInsideTheFrameOrItsStructure) {
    // The player stands at the frame's centre. This does not hinder placing the floor, just
    // filling it.
    Builder(StandardStartup(), {0, 0, 3});
    Constructable& frame = Frame();
    EXPECT_FALSE(frame.TryAddMaterial(Material(PLANK)));
    // Inside the wall that stands on the floor counts too: the whole structure.
    auto* wall = Make(WALL);
    Step();
    // The socket is 2 m from the floor's centre, so the wall stands at (2, 0, 3), where the player
    // is put next.
    ASSERT_TRUE(PlaceOn(*wall, *SocketAt(*piece, {2, 0, 0})));
    character->GetTransform().SetPosition({2, 0, 3});
    EXPECT_FALSE(frame.TryAddMaterial(Material(PLANK)));
    character->GetTransform().SetPosition({0, 0, 0.2f});  // a step out
    EXPECT_TRUE(frame.TryAddMaterial(Material(PLANK)));
}

TEST_F(ConstructableTest, AResetGoesBackToTheAuthoredRequirements) {
    Constructable& frame = Frame();
    for (int32_t material : {PLANK, PLANK, PLANK, NAIL, NAIL}) frame.TryAddMaterial(Material(material));
    ASSERT_TRUE(frame.IsConstructed());
    frame.ResetConstructable();
    EXPECT_FALSE(frame.IsConstructed());
    ASSERT_EQ(frame.GetBuildRequirements().size(), 2u);
    EXPECT_EQ(frame.GetBuildRequirements()[0].RequiredAmount, 3);
    EXPECT_FLOAT_EQ(frame.Progress(), 0.0f);
    // A reset leaves the piece in None, not in Placed, and the frame accepts material in that
    // state too.
    EXPECT_EQ(piece->State(), State::None);
    EXPECT_TRUE(frame.TryAddMaterial(Material(PLANK)));
}

TEST_F(ConstructableTest, ItsProgressIsSavedAndLoadedWithoutBeingAnnounced) {
    Constructable& frame = Frame();
    frame.TryAddMaterial(Material(NAIL));
    std::unique_ptr<engine::SaveRecord> saved = frame.SaveMembers();
    // Takes the progress to 0.4, so that the 0.2 after loading can come only from the save.
    frame.TryAddMaterial(Material(NAIL));
    frame.LoadMembers(*saved);
    EXPECT_FLOAT_EQ(frame.Progress(), 0.2f);

    Constructable::SaveData odd;  // amounts a broken slot may hold
    // An empty list counts as complete, so loading it yields a constructed frame. Loading still
    // raises no event.
    odd.Requirements = BuildRequirements();
    frame.LoadMembers(odd);
    EXPECT_TRUE(frame.IsConstructed());
    EXPECT_TRUE(events.Lines().empty());
}

// ---------------------------------------------------------------- the builder

class ConstructableBuilderTest : public ConstructableTest {
protected:
    // The player at the origin looking along +Z, with planks only in its second container.
    void Player() {
        Builder(Startup({Entry("Backpack", 3, {}, {Give(BEANS, 2)}), Entry("Holster", 2, {WIELDABLE}, {}),
                         Entry("Pouch", 3, {}, {Give(PLANK_ITEM, 2), Give(NAIL_ITEM, 5)})}));
        builder->ConstructableChanged.Add([this](IConstructable* c) {
            events.Record("view", c ? c->GetSceneObject().Name() : std::string("none"));
        });
    }
    // Unlike Frame, this neither sets piece nor records events, so a test can have several frames
    // at once.
    Constructable& FrameAt(engine::Vector3 at) {
        auto* floor = Make(FLOOR);
        Step();
        EXPECT_TRUE(Place(*floor, at));
        return *floor->GetSceneObject().GetComponent<Constructable>();
    }
};

TEST_F(ConstructableBuilderTest, AddsOneUnitFromTheFirstContainerThatHasAMaterialTheFrameTakes) {
    Player();
    EXPECT_FALSE(builder->TryAddMaterialFromPlayer());  // nothing in view: no sound
    EXPECT_EQ(Plays("Refused"), 0u);

    Constructable& frame = FrameAt({0, 0, 4});
    // Called directly, so the test need not wait for the detection interval.
    builder->Detect();
    ASSERT_EQ(builder->ConstructableInView(), &frame);
    int added = 0;
    // Counts an event only if it names this very frame.
    builder->BuildMaterialAdded.Add([&](IConstructable& c) { added += &c == &frame; });
    std::unique_ptr<ShakeMotionData> shake = motion_testing::MakeRotationShake();
    builder->SetAddMaterialShake(ShakeData(shake.get(), 1.0f));
    auto* felt = engine::SceneObject::Create("near")->AddComponent<motion_testing::ShakeRecorder>();
    felt->GetTransform().SetPosition(character->GetTransform().Position());
    EXPECT_TRUE(builder->TryAddMaterialFromPlayer());
    EXPECT_EQ(added, 1);
    EXPECT_EQ(felt->multipliers.size(), 1u) << "each unit added shakes";
    EXPECT_FLOAT_EQ(frame.Progress(), 0.2f);
    // Each slot reads as item id and count, with a dash for an empty one. Items 20 and 21 are the
    // planks and nails, so one plank of two has gone.
    EXPECT_EQ(Contents(*character->Inventory()->Containers()[2]), "20:1 21:5 -");
    EXPECT_TRUE(builder->TryAddMaterialFromPlayer());
    // Planks used up; the nails come next.
    EXPECT_TRUE(builder->TryAddMaterialFromPlayer());
    EXPECT_EQ(Contents(*character->Inventory()->Containers()[2]), "- 21:4 -");
    EXPECT_TRUE(builder->TryAddMaterialFromPlayer());
    // Two planks and two nails are in. The frame lacks its third plank, and the three nails left
    // over do not help.
    EXPECT_FALSE(builder->TryAddMaterialFromPlayer());  // the frame wants planks, none are left
    EXPECT_EQ(Plays("Refused"), 1u);
    Step();  // past the sound's cooldown
    // Handing a material over directly also plays the refusal: the frame's nails are full.
    EXPECT_FALSE(builder->TryAddMaterial(Material(NAIL)));
    EXPECT_EQ(Plays("Refused"), 2u);
    // The beans in the first container are no building material, so the search passes over them.
    EXPECT_EQ((*character->Inventory()->Containers()[0])[0].Item()->StackCount(), 2);
}

TEST_F(ConstructableBuilderTest, SeesOnlyUnfinishedFramesWithinItsAngle) {
    Player();
    builder->SetDetectionEnabled(false);
    for (const float degrees : {15.0f, 25.0f, -19.0f, -21.0f}) {
        SCOPED_TRACE(degrees);
        Constructable& frame = FrameAt(
            engine::Vector3(std::sin(glm::radians(degrees)), 0, std::cos(glm::radians(degrees))) * 5.0f);
        builder->Detect();
        // The limit is 20 degrees to either side: 15 and -19 are seen, 25 and -21 are not.
        EXPECT_EQ(builder->ConstructableInView() == &frame, std::abs(degrees) < 20);
        // Removes the frame's parent along with it, at once, so the next round starts without this
        // frame and needs no step in between.
        engine::Object::DestroyImmediate(&frame.GetSceneObject().GetTransform().Parent()->GetSceneObject());
    }
}

TEST_F(ConstructableBuilderTest, TheCloserFrameWinsUntilItIsFinished) {
    Player();
    builder->SetDetectionEnabled(false);
    int changes = 0;
    builder->ConstructableChanged.Add([&](IConstructable*) { ++changes; });
    Constructable& far = FrameAt({0, 0, 6.6f});
    Constructable& near = FrameAt({0, 0, 2.5f});
    builder->Detect();
    EXPECT_EQ(builder->ConstructableInView(), &near);
    builder->Detect();
    EXPECT_EQ(changes, 1);  // the same one again raises nothing
    // Finished frames are skipped, so the farther one comes into view although the nearer one
    // still stands there.
    for (int32_t material : {PLANK, PLANK, PLANK, NAIL, NAIL}) near.TryAddMaterial(Material(material));
    builder->Detect();
    EXPECT_EQ(builder->ConstructableInView(), &far);
    // Switching detection off clears the view, which is the third change after near and far.
    builder->SetDetectionEnabled(true);
    builder->SetDetectionEnabled(false);
    EXPECT_EQ(builder->ConstructableInView(), nullptr);
    EXPECT_EQ(changes, 3);
}

TEST_F(ConstructableBuilderTest, OfTwoFramesWithTheSameScoreTheOneFoundLaterWins) {
    Player();
    builder->SetDetectionEnabled(false);
    // Both centres are about 6.36 m away and 19.3 degrees off the view, just within the 7 m
    // searched and the 20 degree limit. The mirrored positions give them the same score.
    Constructable& left = FrameAt({-2.1f, 0, 6});
    Constructable& right = FrameAt({2.1f, 0, 6});
    std::span<engine::Collider*> found;
    const int count =
        PhysicsUtils::OverlapSphereOptimized({0, 0, 0}, 7, found, 0x10000u, PhysicsUtils::Triggers::Ignore);
    ASSERT_EQ(count, 2);
    // The order comes from the physics query and need not follow creation, so the test runs a
    // query of its own to learn which frame is found last.
    IConstructable* later = found[1]->GetSceneObject().GetComponent<IConstructable>();
    builder->Detect();
    EXPECT_EQ(builder->ConstructableInView(), later);
    // Rules out null on both sides, which would also have passed the comparison above.
    EXPECT_TRUE(later == &left || later == &right);
}

TEST_F(ConstructableBuilderTest, DetectionRunsInPhysicsStepsAtItsInterval) {
    Player();
    Constructable& frame = FrameAt({0, 0, 4});
    ASSERT_TRUE(builder->DetectionEnabled());
    // No call to Detect here: the physics steps alone must bring the frame into view.
    Simulate(0.3f);
    EXPECT_EQ(builder->ConstructableInView(), &frame);
    builder->SetDetectionEnabled(false);
    // With detection off, the same span of time must not bring the frame back.
    Simulate(0.3f);
    EXPECT_EQ(builder->ConstructableInView(), nullptr);
}

}  // namespace
