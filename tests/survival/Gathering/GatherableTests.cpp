/*
 * Follows a gatherable through its life: the first hit swaps the dormant child for an engaged
 * instance, damage hides chop segments, death starts the fall and the day countdown, and the
 * countdown brings the tree back. Time runs on two separate tracks, physics through Simulate() and
 * days through NextDay(), so a trunk can land without a day passing. The save tests push records
 * through their JSON fields and load them into a second tree. The last test repeats the felling
 * with the shipped pine instead of templates built in code.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/Content/Instantiate.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/FieldContexts.h"
#include "engine/Core/Scene.h"
#include "foundation/Pooling/ScenePools.h"
#include "foundation/SaveSystem/SaveRecords.h"
#include "survival/Vessik/World/TimeManager.h"
#include "tests/survival/GameClock.h"
#include "tests/survival/Gathering/GatheringFixture.h"

namespace {

class GatherableTest : public GatheringTest {
protected:
    void SetUp() override {
        // A day of 1000 seconds keeps the clock from turning over by itself: even ten simulated
        // seconds move it from 0.5 to just 0.51, so the day changes the trees hear are those the
        // tests raise.
        clock = testing_support::MakeGameClock("Clock", 0.5f, 1000.0f);
        pine = Definition("Pine", 2);
    }
    // Raises the event directly, with 6 as the first day number; the clock's own time does not
    // move.
    void NextDay() { clock->DayChanged.Raise(++day, 1); }

    TimeManager* clock = nullptr;
    GatherableDefinition* pine = nullptr;
    int day = 5;
};

// Both signs take 30 off the health, while listeners get the value just as it was passed, sign
// included.
TEST_F(GatherableTest, TheFirstHitEngagesAndChopsTheSideThatWasHitWhicheverSignTheDamageHas) {
    for (const float damage : {30.0f, -30.0f}) {
        SCOPED_TRACE(damage);
        Gatherable* tree = Tree(pine);
        EXPECT_EQ(tree->EngagedInstance(), nullptr);
        std::vector<float> heard;
        tree->DamageReceived().Add([&](float d, const DamageArgs&) { heard.push_back(d); });

        // From +X: the segments at 72 and 108 degrees face it most squarely, then 36 and 144.
        tree->ReceiveDamage(damage, DamageArgs({3, 0, 0}, {0, 0, 0}, nullptr));
        EXPECT_FLOAT_EQ(tree->Health(), 70.0f);
        EXPECT_EQ(heard, std::vector<float>{damage});
        ASSERT_NE(tree->EngagedInstance(), nullptr);
        EXPECT_FALSE(Dormant(*tree)->ActiveSelf());
        EXPECT_EQ(&tree->EngagedInstance()->GetTransform().Parent()->GetSceneObject(), &tree->GetSceneObject());
        TreeChopBehaviour* chop = Chop(*tree);
        ASSERT_NE(chop, nullptr);
        // The number of segments shown is health over ten, rounded down: 70 shows 7, 55 shows 5
        // and 9 shows none. A tree with no segment left can therefore still be alive.
        EXPECT_EQ(chop->ShownSegmentsCount(), 7);
        std::vector<int> chopped;
        for (int i = 0; i < SEGMENTS; ++i)
            if (!chop->ChoppingSegments()[static_cast<size_t>(i)].Object->ActiveSelf()) chopped.push_back(i);
        // Segments 1 and 4 lie 54 degrees to either side of +X, an exact tie, so either may be the
        // third one chopped. Segments 2 and 3 are 18 degrees off and must both go.
        EXPECT_THAT(chopped, testing::UnorderedElementsAre(2, 3, testing::AnyOf(1, 4)));

        // Health 9 shows no segment at all; the last hit fells it.
        tree->ReceiveDamage(61.0f, DamageArgs());
        EXPECT_EQ(chop->ShownSegmentsCount(), 0);
        EXPECT_EQ(chop->ChoppedSegmentsCount(), SEGMENTS);
        EXPECT_TRUE(tree->IsAlive());
    }
}

TEST_F(GatherableTest, AFelledTreeFallsAndDropsItsLogsOnceWhateverHitsFollow) {
    Gatherable* tree = Tree(pine);
    int heard = 0;
    tree->DamageReceived().Add([&](float, const DamageArgs&) { ++heard; });
    tree->ReceiveDamage(100.0f, DamageArgs({0, 1, 1}, {0, 0, 5}, nullptr));
    EXPECT_FALSE(tree->IsAlive());
    EXPECT_EQ(Chop(*tree)->ShownSegmentsCount(), 0);
    TreeFallBehaviour* fall = Fall(*tree);
    EXPECT_TRUE(fall->IsFalling());
    // Felling hands the trunk to physics and turns off the tree's own box, which occupies the same
    // space as the foot of the trunk.
    EXPECT_FALSE(Trunk(*tree)->GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(tree->GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_EQ(tree->RespawnDaysLeft(), 2);

    Simulate(0.5f);
    tree->ReceiveDamage(10.0f, DamageArgs({0, 1, 1}, {0, 0, 5}, nullptr));  // mid-fall
    // A trunk that does not spin counts as landed once the first second is over.
    Simulate(1.5f);
    EXPECT_FALSE(fall->IsFalling());
    EXPECT_FALSE(Trunk(*tree)->ActiveSelf());
    EXPECT_EQ(Logs(), 6);

    NextDay();
    for (int i = 0; i < 3; ++i) tree->ReceiveDamage(50.0f, DamageArgs({0, 1, 1}, {0, 0, 5}, nullptr));
    Simulate(3.0f);
    // One felling blow, one hit in mid-fall and three on the stump make five. Hits on a felled
    // tree are still announced, but they neither drop more logs nor restart the countdown.
    EXPECT_EQ(heard, 5);
    EXPECT_EQ(Logs(), 6);
    EXPECT_FALSE(Trunk(*tree)->ActiveSelf());
    EXPECT_EQ(tree->RespawnDaysLeft(), 1);  // the countdown runs on
}

TEST_F(GatherableTest, AFelledOneStandsAgainAfterItsDaysAndNeverWithNone) {
    Gatherable* tree = Tree(pine);
    tree->ReceiveDamage(100.0f, DamageArgs());
    NextDay();
    // The definition asks for two days, so the first day change takes the countdown from 2 to 1
    // and the second one revives the tree.
    EXPECT_FALSE(tree->IsAlive());
    NextDay();
    EXPECT_FLOAT_EQ(tree->Health(), Gatherable::MAX_HEALTH);
    EXPECT_EQ(tree->EngagedInstance(), nullptr);
    EXPECT_TRUE(Dormant(*tree)->ActiveSelf());
    EXPECT_FALSE(tree->CountsDays());
    EXPECT_TRUE(tree->GetComponent<engine::BoxCollider>()->Enabled());
    // Respawning gives the engaged instance back to the pool of its definition, where it waits for
    // the next hit.
    EXPECT_EQ(Gatherable::GatherablePools::PooledCount(*pine), 1);

    // Taken again from the pool, it stands whole with its trunk held.
    tree->ReceiveDamage(10.0f, DamageArgs());
    // The pool going from 1 to 0 shows that the instance felled before is used again. Its
    // segments, trunk and rigidbody must have been reset on the way, or the 9 segments due at
    // health 90 would still be hidden.
    EXPECT_EQ(Gatherable::GatherablePools::PooledCount(*pine), 0);
    EXPECT_EQ(Chop(*tree)->ShownSegmentsCount(), 9);
    EXPECT_TRUE(Trunk(*tree)->ActiveSelf());
    EXPECT_TRUE(Trunk(*tree)->GetComponent<engine::Rigidbody>()->IsKinematic());

    // Zero respawn days means no countdown at all: the stone does not count days, and five day
    // changes leave it felled.
    Gatherable* stone = Tree(Definition("Stone", 0));
    stone->ReceiveDamage(100.0f, DamageArgs());
    for (int i = 0; i < 5; ++i) NextDay();
    EXPECT_FALSE(stone->IsAlive());
    EXPECT_FALSE(stone->CountsDays());
}

TEST_F(GatherableTest, MisuseIsLoggedAndChangesNothing) {
    Gatherable* tree = Tree(pine);
    tree->Respawn();
    EXPECT_TRUE(log.Contains("Gatherable is not dead."));
    tree->ReceiveDamage(10.0f, DamageArgs());
    engine::SceneObject* engaged = tree->EngagedInstance();
    tree->EnableEngaged();
    EXPECT_TRUE(log.Contains("Gatherable is already engaged."));
    EXPECT_EQ(tree->EngagedInstance(), engaged);
    // An instance offered under a definition it was not taken from is refused with false and stays
    // active, so the caller still has it to deal with.
    EXPECT_FALSE(Gatherable::GatherablePools::ReturnEngagedInstance(*Definition("Other", 1), *engaged));
    EXPECT_TRUE(engaged->ActiveSelf());
}

TEST_F(GatherableTest, TheDayCountLeavesTheClockItJoinedAndADestroyedOneLetsGo) {
    Gatherable* tree = Tree(pine);
    tree->ReceiveDamage(100.0f, DamageArgs());
    // The tree joined this clock when it was felled. Disabling it and waking another must not move
    // the subscription, so a day raised on the other clock leaves the tree dead and two on this
    // one revive it.
    clock->SetEnabled(false);
    TimeManager* other = testing_support::MakeGameClock("Other", 0.5f, 1000.0f);
    Step();
    other->DayChanged.Raise(9, 5);
    EXPECT_FALSE(tree->IsAlive());
    NextDay();
    NextDay();
    EXPECT_TRUE(tree->IsAlive());
    EXPECT_FALSE(tree->CountsDays());

    // Felled while the other clock is the world's, so this one counts its days there. Destroying
    // it has to remove that subscription, or the next raise would call into a destroyed object.
    Gatherable* doomed = Tree(pine);
    doomed->ReceiveDamage(100.0f, DamageArgs());
    engine::Object::DestroyImmediate(&doomed->GetSceneObject());
    other->DayChanged.Raise(10, 3);  // nobody left to hear it
    EXPECT_EQ(other->DayChanged.Count(), 0u);
}

TEST_F(GatherableTest, ThePoolsGoWithTheScenePoolsAndAnInstanceOutThenGoesOnRespawn) {
    // The tree stands in the first scene while the pools belong to the one opened after it.
    Gatherable* tree = Tree(pine);
    // The first hit creates the pool in whichever scene is active, so the level is made active
    // before the tree is struck.
    engine::Scene& level = runtime->CreateScene("Level");
    runtime->SetActiveScene(level);
    tree->ReceiveDamage(100.0f, DamageArgs());
    engine::Ref<engine::SceneObject> engaged(tree->EngagedInstance());
    ASSERT_EQ(Gatherable::GatherablePools::PoolCount(), 1);
    runtime->UnloadScene(level);
    Step();
    EXPECT_EQ(Gatherable::GatherablePools::PoolCount(), 0);
    // The engaged instance outlives its pool because it is parented to the tree, which stands in
    // the scene that was not unloaded.
    ASSERT_TRUE(engaged);

    NextDay();
    NextDay();
    Step();
    // With its pool gone there is nowhere to return the instance, so respawning destroys it
    // instead of leaving it under the tree.
    EXPECT_FALSE(engaged);
    EXPECT_TRUE(Dormant(*tree)->ActiveSelf());
    // The next hit makes a fresh pool in the open scene.
    tree->ReceiveDamage(10.0f, DamageArgs());
    ASSERT_NE(tree->EngagedInstance(), nullptr);
    EXPECT_EQ(Chop(*tree)->ShownSegmentsCount(), 9);
    EXPECT_EQ(Gatherable::GatherablePools::PoolCount(), 1);
}

// Adds a save and load round trip to the gatherable tests. Save() extracts the records and Load()
// applies them to a newly made tree, so what a test then sees can have come only from the records
// or from a fresh tree's defaults.
class GatherableSaveTest : public GatherableTest {
protected:
    // Each record goes through its fields as a save slot writes and reads them.
    std::vector<SerializedComponentData> Save(Gatherable& tree) {
        std::vector<SerializedComponentData> data = SerializedComponentData::ExtractFromObject(tree.GetSceneObject());
        for (SerializedComponentData& d : data) {
            // Entries without a record stay in the list as they are, so the data keeps its length
            // and order.
            if (!d.Data) continue;
            nlohmann::json fields = nlohmann::json::object();
            engine::WriteContext writing;
            d.Data->WriteFields(fields, writing);
            // A new record is made from the registered type name and filled from the JSON alone.
            // State that WriteFields leaves out is lost here, just as it would be in a real save.
            std::unique_ptr<engine::Object> made = engine::TypeRegistry::Find(engine::TypeRegistry::NameOf(*d.Data))->create();
            engine::ReadContext reading;
            made->ReadFields(fields, reading);
            // Ownership passes from the temporary pointer to the entry. The downcast holds because
            // the type name was taken from a save record.
            d.Data.reset(static_cast<engine::SaveRecord*>(made.release()));
        }
        return data;
    }
    Gatherable* Load(const std::vector<SerializedComponentData>& data) {
        // Placed 20 m along X, well clear of the trees at the origin that the data comes from.
        Gatherable* fresh = Tree(pine, {20, 0, 0});
        SerializedComponentData::ApplyToObject(fresh->GetSceneObject(), data);
        return fresh;
    }
};

TEST_F(GatherableSaveTest, AnUntouchedOneLoadsDormantAndOneFelledInOneBlowLoadsFelled) {
    Gatherable* loaded = Load(Save(*Tree(pine)));
    EXPECT_EQ(loaded->EngagedInstance(), nullptr);
    EXPECT_TRUE(Dormant(*loaded)->ActiveSelf());
    EXPECT_FLOAT_EQ(loaded->Health(), 100.0f);

    Gatherable* felled = Tree(pine);
    felled->ReceiveDamage(100.0f, DamageArgs());
    // Saved before a single physics step had run, so the copy has the whole fall still ahead of
    // it.
    Gatherable* stump = Load(Save(*felled));
    EXPECT_EQ(Chop(*stump)->ShownSegmentsCount(), 0);
    EXPECT_TRUE(Fall(*stump)->IsFalling());

    // Loaded back untouched over a live felled one, it stands whole again.
    stump->LoadMembers(*Save(*Tree(pine)).front().Data);
    EXPECT_EQ(stump->EngagedInstance(), nullptr);
    EXPECT_TRUE(Dormant(*stump)->ActiveSelf());
    EXPECT_TRUE(stump->IsAlive());
}

TEST_F(GatherableSaveTest, AChoppedOneLoadsWithItsSegmentsAndAFellingFallsOnFromItsSavedState) {
    Gatherable* tree = Tree(pine);
    tree->ReceiveDamage(45.0f, DamageArgs({3, 0, 0}, {0, 0, 0}, nullptr));
    Gatherable* chopped = Load(Save(*tree));
    EXPECT_FLOAT_EQ(chopped->Health(), 55.0f);
    ASSERT_NE(Chop(*chopped), nullptr);
    EXPECT_EQ(Chop(*chopped)->ChoppedSegmentsCount(), 5);
    // Health gives just the number of chopped segments; which ones they are depends on the side
    // that was hit, so every segment is compared with the original.
    for (int i = 0; i < SEGMENTS; ++i)
        EXPECT_EQ(Chop(*chopped)->ChoppingSegments()[static_cast<size_t>(i)].Object->ActiveSelf(),
                  Chop(*tree)->ChoppingSegments()[static_cast<size_t>(i)].Object->ActiveSelf());

    tree->ReceiveDamage(100.0f, DamageArgs({0, 1, 1}, {0, 0, 5}, nullptr));
    Simulate(0.5f);
    const std::vector<SerializedComponentData> midFall = Save(*tree);
    const glm::vec3 savedAt = Trunk(*tree)->GetTransform().Position();
    // The original lands here and leaves its six logs. The copy loaded from the mid-fall data must
    // drop six of its own later, which makes twelve.
    Simulate(2.0f);
    ASSERT_EQ(Logs(), 6);

    Gatherable* falling = Load(midFall);
    EXPECT_FALSE(falling->IsAlive());
    EXPECT_EQ(falling->RespawnDaysLeft(), 2);
    EXPECT_TRUE(Fall(*falling)->IsFalling());
    // The copy was created at x = 20, so matching the saved position shows that the loaded data,
    // not the spot it was created on, places the trunk.
    EXPECT_NEAR(glm::distance(Trunk(*falling)->GetTransform().Position(), savedAt), 0.0f, 1e-3f);
    EXPECT_EQ(Chop(*falling)->ShownSegmentsCount(), 0);
    Simulate(2.0f);
    EXPECT_EQ(Logs(), 12);
    EXPECT_FALSE(Trunk(*falling)->ActiveSelf());

    // After the impact the trunk loads as gone and nothing falls again.
    Gatherable* fallen = Load(Save(*tree));
    EXPECT_FALSE(Fall(*fallen)->IsFalling());
    EXPECT_FALSE(Trunk(*fallen)->ActiveSelf());
    Simulate(2.0f);
    EXPECT_EQ(Logs(), 12);
    // A tree loaded after its fall still has both of its days to wait and counts them on the
    // current clock.
    NextDay();
    NextDay();
    EXPECT_TRUE(fallen->IsAlive());
}

TEST_F(GatherableSaveTest, ABrokenRecordIsSkippedAndOutOfRangeValuesAreBounded) {
    Gatherable* tree = Tree(pine);
    Gatherable::SaveData record;
    // NaN is neither below nor above a bound, so clamping would let it through; it needs its own
    // check. The whole record is then dropped and the tree stays dormant.
    record.Health = std::nanf("");
    tree->LoadMembers(record);
    EXPECT_TRUE(log.Contains("the saved health is not a number"));
    EXPECT_EQ(tree->EngagedInstance(), nullptr);

    // Numbers that are merely out of range are accepted and bounded: -5 becomes 0, which fells the
    // tree, and two billion days are cut to at most 100000.
    record.Health = -5.0f;
    record.RespawnDaysLeft = 2000000000;
    tree->LoadMembers(record);
    EXPECT_FLOAT_EQ(tree->Health(), 0.0f);
    EXPECT_TRUE(tree->CountsDays());
    EXPECT_LE(tree->RespawnDaysLeft(), 100000);
}

}  // namespace

namespace {

// The shipped pine, on a floor: its parts find it, and felled it lands and breaks into logs.
TEST_F(GatherableTest, TheShippedPineChopsFallsAndBreaksIntoLogs) {
    engine::SceneObject* floor = engine::SceneObject::Create("Floor");
    // The box is 1 m high and centred at -0.5, which puts the floor's surface at y = 0.
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
    auto* shipped = engine::Resources::Load<engine::Template>("Gathering/Pine");
    ASSERT_NE(shipped, nullptr);
    // This local is the tree itself and hides the fixture's member of the same name, which is a
    // definition.
    auto* pine = engine::Instantiate(*shipped)->GetComponent<Gatherable>();
    ASSERT_NE(pine, nullptr);
    Simulate(0.1f);

    pine->ReceiveDamage(30.0f, DamageArgs({1, 1, 0}, {0, 0, 0}, nullptr));
    ASSERT_NE(Chop(*pine), nullptr);
    EXPECT_GT(Chop(*pine)->ShownSegmentsCount(), 0);
    // Compared with the tree's own segment count, so the shipped pine may change its number of
    // segments without breaking the test.
    EXPECT_LT(Chop(*pine)->ShownSegmentsCount(), static_cast<int>(Chop(*pine)->ChoppingSegments().size()));

    pine->ReceiveDamage(100.0f, DamageArgs({1, 1, 0}, {-400, 0, 0}, nullptr));
    Simulate(10.0f);
    EXPECT_FALSE(Fall(*pine)->IsFalling());
    EXPECT_FALSE(Trunk(*pine)->ActiveSelf());
    EXPECT_GT(Logs(), 0);
    // An entry in the log fails the test, so shipped content that logs a complaint is caught even
    // when the tree behaves as expected.
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
