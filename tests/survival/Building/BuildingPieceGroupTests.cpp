/*
 * Checks how pieces form a structure, join and leave it and take or free sockets, and how a
 * structure comes back from a save slot. Most tests make a preview, step a frame, place it with
 * Place or PlaceOn, then read states, names and taken sockets. The slot fixture adds the save and
 * level managers to the same helpers; its tests build one structure, save it, load it and compare
 * a one-line summary with the expected text.
 */
#include <gmock/gmock.h>

#include "engine/Physics/BoxCollider.h"
#include "engine/Rendering/RenderBackend.h"
#include "engine/Tasks/WorkerTasks.h"
#include "foundation/SaveSystem/LevelManager.h"
#include "foundation/SaveSystem/SaveLoadManager.h"
#include "foundation/SaveSystem/SaveableObject.h"
#include "tests/survival/Building/BuildingFixture.h"

using State = BuildingPiece::BuildingPieceState;
using testing::ElementsAre;

namespace {

class BuildingPieceGroupTest : public BuildingTest {
protected:
    // A placed floor at `at`, the first of a new structure.
    GroupBuildingPiece* Floor(engine::Vector3 at = {0, 0, 0}) {
        // The frame between making the preview and placing it is part of the pattern; On does the
        // same. A refused placement fails the test but still returns the piece, and its
        // ParentGroup may then be null.
        auto* floor = Make<GroupBuildingPiece>(FLOOR);
        Step();
        EXPECT_TRUE(Place(*floor, at));
        return floor;
    }
    GroupBuildingPiece* On(int32_t id, Socket& socket) {
        auto* piece = Make<GroupBuildingPiece>(id);
        Step();
        EXPECT_TRUE(PlaceOn(*piece, socket));
        return piece;
    }
    // Keeps the group's own order, so a test checks the joining order along with the names.
    static std::vector<std::string> Names(const IBuildingPieceGroup& group) {
        std::vector<std::string> names;
        for (const auto& piece : group.BuildingPieces()) names.push_back(piece->GetSceneObject().Name());
        return names;
    }
    // Tests that destroy pieces or clear a structure step a frame before they count.
    size_t Structures() const { return runtime->FindObjectsOfType<BuildingPieceGroup>().size(); }
};

TEST_F(BuildingPieceGroupTest, TheFirstPieceMakesAStructureThatSocketPiecesJoinInOrder) {
    GroupBuildingPiece* floor = Floor({1, 0, 2});
    // Placed off the origin, so that mixing up local and world positions would show in the numbers
    // below.
    auto* group = dynamic_cast<BuildingPieceGroup*>(floor->ParentGroup());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetTransform().Position(), engine::Vector3(1, 0, 2));
    EXPECT_EQ(floor->GetTransform().Parent(), &group->GetTransform());
    EXPECT_EQ(floor->State(), State::Placed);  // it needs materials

    GroupBuildingPiece* wall = On(WALL, *SocketAt(*floor, {2, 0, 0}));
    GroupBuildingPiece* next = On(FLOOR, *SocketAt(*floor, {0, 0, 2}));
    EXPECT_EQ(wall->ParentGroup(), group);
    EXPECT_THAT(Names(*group), ElementsAre("Floor0", "Wall1", "Floor2"));
    // Floor (1, 0, 2) plus socket (2, 0, 0) plus the wall's offset (0, 1.5, 0).
    EXPECT_NEAR(glm::distance(wall->GetTransform().Position(), engine::Vector3(3, 1.5f, 2)), 0, 1e-4f);
    EXPECT_NEAR(engine::Quat::EulerAngles(wall->GetTransform().Rotation()).y, 90, 1e-3f);
    // The socket lies at z 2 + 2 = 4 and the new floor's centre 2 m beyond it, at z 6.
    EXPECT_NEAR(glm::distance(next->GetTransform().Position(), engine::Vector3(1, 0, 6)), 0, 1e-4f);
    // The joint bounds reach from the first floor's back edge to the second's front edge.
    EXPECT_NEAR(group->GetWorldBounds().Min().z, 0, 1e-4f);
    // Centre z 6 plus half the floor's depth, 2, is 8. The first floor starts at 2 - 2 = 0, and
    // the wall between z 0 and 4 adds nothing.
    EXPECT_NEAR(group->GetWorldBounds().Max().z, 8, 1e-4f);

    // The wall took the wall space at its socket; the new floor took the floor space at the one it
    // snapped to, and its own socket there copied that socket's taken categories.
    EXPECT_EQ(Occupied(*SocketAt(*floor, {2, 0, 0})), "2");
    EXPECT_EQ(Occupied(*SocketAt(*floor, {0, 0, 2})), "1");
    // The new floor's back socket is at world (1, 0, 4), the same point as the first floor's front
    // socket.
    EXPECT_EQ(Occupied(*SocketAt(*next, {0, 0, -2})), "1");
    EXPECT_EQ(Occupied(*SocketAt(*floor, {-2, 0, 0})), "-");
}

TEST_F(BuildingPieceGroupTest, ASocketOnlyPieceIsDeniedAndRefusedWithoutASocket) {
    auto* wall = Make<GroupBuildingPiece>(WALL);
    Step();
    // At y 1.5 the wall's base rests on the terrain with nothing else near it, so the missing
    // socket is what denies it.
    EXPECT_FALSE(Place(*wall, {0, 1.5f, 6}));
    EXPECT_EQ(wall->State(), State::InPlacementDenied);
    EXPECT_EQ(wall->ParentGroup(), nullptr);
    EXPECT_EQ(Structures(), 0u);
}

TEST_F(BuildingPieceGroupTest, APieceOverlappingAnotherStructureIsDeniedWhileItsOwnStructureIsAllowed) {
    // Snapped to the front socket, the next floor would cover z 2 to 6, while the second structure
    // covers 2.5 to 6.5. On the right socket it covers x 2 to 6 and z -2 to 2, clear of that
    // structure. The same preview is used for both tries, so a denial must not be final.
    GroupBuildingPiece* floor = Floor();
    Floor({0, 0, 4.5f});  // a second structure, half a metre past the first one's front socket
    auto* next = Make<GroupBuildingPiece>(FLOOR);
    Step();
    EXPECT_FALSE(PlaceOn(*next, *SocketAt(*floor, {0, 0, 2})));
    EXPECT_EQ(next->State(), State::InPlacementDenied);
    // Touching only its own structure is allowed.
    EXPECT_TRUE(PlaceOn(*next, *SocketAt(*floor, {2, 0, 0})));
}

TEST_F(BuildingPieceGroupTest, ASocketCopiesItsNeighbourTakenSpacesOnlyWithinAnEighthOfAMetre) {
    // 0.125 has an exact binary form, so the second round tests the limit itself and shows that it
    // is excluded.
    for (const float gap : {0.1f, 0.125f}) {
        SCOPED_TRACE(gap);
        // The rounds build at z 40 and z 50, far enough apart that their floors don't overlap.
        GroupBuildingPiece* floor = Floor({0, 0, gap * 400});
        // The wall space is taken by hand, so the copied socket has something to show besides the
        // floor space.
        SocketAt(*floor, {2, 0, 0})->OccupySpaces({WALLS});
        auto* next = Make<GroupBuildingPiece>(FLOOR);
        Step();
        // Its own socket towards the first floor lies `gap` off the first floor's edge socket.
        next->SetSockets({Socket({-2 + gap, 0, 0}, {{FLOORS, {}, {}}})});
        // The new floor's centre is at x 4, so its socket is at x 2 + gap, against x 2 for the
        // first floor's. When copied, "21" is the wall space taken by hand followed by the floor
        // space this snap takes.
        ASSERT_TRUE(PlaceOn(*next, *SocketAt(*floor, {2, 0, 0})));
        EXPECT_EQ(Occupied(next->GetSockets()[0]), gap < 0.125f ? "21" : "-");
    }
}

TEST_F(BuildingPieceGroupTest, RemovedPiecesLeaveTheOthersTheirNamesAndTheLastTakesTheStructure) {
    GroupBuildingPiece* floor = Floor();
    GroupBuildingPiece* wall = On(WALL, *SocketAt(*floor, {2, 0, 0}));
    GroupBuildingPiece* back = On(WALL, *SocketAt(*floor, {-2, 0, 0}));
    IBuildingPieceGroup* group = floor->ParentGroup();
    engine::Object::Destroy(&wall->GetSceneObject());
    Step();
    // The last wall keeps the number 2 after Wall1 has gone: numbers are not handed out again by
    // position.
    EXPECT_THAT(Names(*group), ElementsAre("Floor0", "Wall2"));

    group->RemoveBuildingPiece(*wall);  // no longer in it: nothing changes
    EXPECT_EQ(group->BuildingPieces().size(), 2u);
    // Just the pieces are destroyed here; the structure's own object goes because none are left in
    // it.
    engine::Object::Destroy(&back->GetSceneObject());
    engine::Object::Destroy(&floor->GetSceneObject());
    Step();
    EXPECT_EQ(Structures(), 0u);
}

TEST_F(BuildingPieceGroupTest, ATurnedPieceFreesEverySocketItTook) {
    // The floor gets one more wall socket along its right edge, inside the turned wall's box but far
    // outside the box the wall would have without its turn.
    auto* floor = Make<GroupBuildingPiece>(FLOOR);
    Step();
    // SetSockets replaces the whole list, so the four edge sockets are copied and the extra one is
    // added to them.
    std::vector<Socket> sockets(floor->GetSockets().begin(), floor->GetSockets().end());
    sockets.push_back(Socket({2, 0, 1.5f}, {{WALLS, {0, 1.5f, 0}, {0, 90, 0}}}));
    floor->SetSockets(sockets);
    ASSERT_TRUE(Place(*floor, {0, 0, 0}));
    // Turned by 90 degrees, the wall covers z -2 to 2 and x 1.9 to 2.1, which takes in the socket
    // at z 1.5. Unturned it would cover z -0.1 to 0.1 and miss it, so freeing must use the same
    // turned box as taking.
    GroupBuildingPiece* wall = On(WALL, *SocketAt(*floor, {2, 0, 0}));
    EXPECT_EQ(Occupied(*SocketAt(*floor, {2, 0, 0})), "2");
    EXPECT_EQ(Occupied(*SocketAt(*floor, {2, 0, 1.5f})), "2");

    engine::Object::Destroy(&wall->GetSceneObject());
    Step();
    EXPECT_EQ(Occupied(*SocketAt(*floor, {2, 0, 0})), "-");
    EXPECT_EQ(Occupied(*SocketAt(*floor, {2, 0, 1.5f})), "-");
    // The check inside On is the point: a freed socket must accept a wall again.
    On(WALL, *SocketAt(*floor, {2, 0, 0}));
}

TEST_F(BuildingPieceGroupTest, ASocketOfAPiecePlacedByHandTakesNothing) {
    auto* loose = Make<GroupBuildingPiece>(FLOOR);
    // Gives the piece its finished state without TryPlace, so no structure is made for it.
    loose->SetStoredState(State::Constructed);
    Step();
    auto* next = Make<GroupBuildingPiece>(FLOOR);
    Step();
    EXPECT_FALSE(PlaceOn(*next, *SocketAt(*loose, {2, 0, 0})));
    // The position is allowed; the refusal comes from TryPlace, as the socket's piece has no
    // structure to join.
    EXPECT_EQ(next->State(), State::InPlacementAllowed);
    EXPECT_EQ(next->ParentGroup(), nullptr);

    // Loaded with no structure above it, it keeps its state alone.
    GroupBuildingPiece::SaveData saved;
    saved.State = static_cast<int32_t>(State::Placed);
    loose->LoadMembers(saved);
    EXPECT_EQ(loose->State(), State::Placed);
    EXPECT_EQ(loose->ParentGroup(), nullptr);
}

TEST_F(BuildingPieceGroupTest, AFreePieceStandsOnTerrainButNotInsideAnotherCollider) {
    auto* crate = Make<FreeBuildingPiece>(CRATE);
    Step();
    // The last argument, false, stands for no surface, so the piece is denied although the spot is
    // free.
    crate->UpdatePlacement({0, 0, 3}, {1, 0, 0, 0}, nullptr, false);
    crate->UpdatePlacement({0, 0, 3}, {1, 0, 0, 0}, nullptr, false);
    EXPECT_EQ(crate->State(), State::InPlacementDenied);  // no surface under it
    EXPECT_FALSE(crate->TryPlace(nullptr));

    engine::SceneObject* rock = engine::SceneObject::Create("Rock");
    rock->SetLayer(8);
    rock->GetTransform().SetPosition({5, 0.5f, 3});
    rock->AddComponent<engine::BoxCollider>();
    // The crate covers x 5 to 6 and the rock sits at x 5, so the boxes overlap even with a surface
    // reported.
    EXPECT_FALSE(Place(*crate, {5.5f, 0, 3}));
    EXPECT_EQ(crate->State(), State::InPlacementDenied);
    // On the terrain alone, which it touches, it is allowed; with nothing to build it is finished.
    EXPECT_TRUE(Place(*crate, {0, 0, 3}));
    EXPECT_EQ(crate->State(), State::Constructed);
    EXPECT_EQ(crate->ParentGroup(), nullptr);
    // GetCenter gives the crate's position, which is on its base, and not the middle of its bounds
    // at y 0.5.
    EXPECT_EQ(crate->GetCenter(), engine::Vector3(0, 0, 3));
}

TEST_F(BuildingPieceGroupTest, TheFullBuildEffectPlaysOnlyAfterTheSceneFirstSecond) {
    auto build = [&](engine::Vector3 at) {
        GroupBuildingPiece* floor = Floor(at);
        auto* constructable = floor->GetSceneObject().GetComponent<Constructable>();
        // Exactly what a floor needs, 3 planks and 2 nails; each one must be accepted, and the
        // last finishes the piece.
        for (int material : {PLANK, PLANK, PLANK, NAIL, NAIL})
            EXPECT_TRUE(
                constructable->TryAddMaterial(DataDefinition<BuildMaterialDefinition>::GetWithId(material)));
        EXPECT_EQ(floor->State(), State::Constructed);
    };
    build({0, 0, 3});
    EXPECT_EQ(Plays("Full"), 0u);
    // Takes the scene past its first second. The next floor stands 10 m away, so it starts a
    // structure of its own.
    Simulate(1.1f);
    build({10, 0, 3});
    EXPECT_EQ(Plays("Full"), 1u);
    // Two floors at three planks each: the use sound is heard in the first second too, unlike the
    // full build effect.
    EXPECT_EQ(Plays("Hammer"), 6u);
}

TEST_F(BuildingPieceGroupTest, LoadingAStructureSkipsLostOrStrayEntriesAndKeepsTheSavedNames) {
    // Held as a Ref because the load destroys this floor: the Ref then reads as empty, where a
    // plain pointer would dangle.
    engine::Ref<GroupBuildingPiece> floor = Floor({0, 0, 3});
    auto* group = dynamic_cast<BuildingPieceGroup*>(floor->ParentGroup());
    BuildingPieceGroup::SavedPieces saved;
    // Entry 1 names an unknown piece and entry 2 lies far out of range, which makes the two
    // errors. Entries 0 and 3 are kept and named by their place in the saved list, so the last is
    // "Floor3", not "Floor1".
    saved.Pieces = {{FLOOR, {0, 0, 3}, {0, 0, 0}},
                    {99, {0, 0, 7}, {0, 0, 0}},
                    {FLOOR, {1e9f, 0, 0}, {0, 0, 0}},
                    {FLOOR, {0, 0, 7}, {0, 90, 0}}};
    // Drops earlier messages, so the count covers LoadMembers alone.
    log.Clear();
    group->LoadMembers(saved);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("names building piece 99"));
    EXPECT_NE(group->GetTransform().Find("Floor0"), nullptr);
    ASSERT_NE(group->GetTransform().Find("Floor3"), nullptr);
    EXPECT_EQ(group->GetTransform().ChildCount(), 2u);  // the old floor went at once
    EXPECT_NEAR(engine::Quat::EulerAngles(group->GetTransform().Find("Floor3")->Rotation()).y, 90, 1e-3f);
    // The pieces join when their own records come.
    EXPECT_TRUE(group->BuildingPieces().empty());
    Step();
    EXPECT_FALSE(floor);
}

// ---------------------------------------------------------------- save slots

class StructureSlotTest : public BuildingPieceGroupTest {
protected:
    void SetUp() override {
        // Runs first because it creates `manager`, whose default structure template is registered
        // below.
        BuildingPieceGroupTest::SetUp();
        runtime->SetRenderBackend(&renderer);
        SaveLoadManager::CreateInstance();
        LevelManager::CreateInstance();
        SaveLoadManager::Instance()->AddMoldpiece(*manager->DefaultGroupMoldpiece());
        levels = LevelManager::Instance();
        Step();
    }
    void TearDown() override {
        // Lets running worker jobs end before the base teardown takes the runtime away.
        engine::WorkerTasks::WaitIdle();
        BuildingPieceGroupTest::TearDown();
    }
    void Save() {
        // An ASSERT leaves just this helper, so after a failure here the calling test still goes
        // on.
        ASSERT_TRUE(levels->TrySaveCurrentGameToIndex(0));
        // Saving needs both worker jobs and frames, so the loop gives it each in turn. The limit
        // of 200 makes a stuck save fail at the check below and not hang the run.
        for (int i = 0; i < 200 && levels->IsSaving(); ++i) {
            engine::WorkerTasks::WaitIdle();
            Step();
        }
        ASSERT_FALSE(levels->IsSaving());
    }
    // A floor with one plank in and a finished wall on its right edge.
    void Build() {
        // One plank of the five materials leaves the floor at 0.2, while the wall's single plank
        // finishes it, so the slot holds both an unfinished and a finished piece.
        GroupBuildingPiece* floor = Floor({0, 0, 3});
        floor->GetSceneObject().GetComponent<Constructable>()->TryAddMaterial(
            DataDefinition<BuildMaterialDefinition>::GetWithId(PLANK));
        GroupBuildingPiece* wall = On(WALL, *SocketAt(*floor, {2, 0, 0}));
        wall->GetSceneObject().GetComponent<Constructable>()->TryAddMaterial(
            DataDefinition<BuildMaterialDefinition>::GetWithId(PLANK));
        Step();
    }
    // Each piece of the one structure: name, state, progress and the floor's taken right socket.
    std::string Structure() {
        std::vector<BuildingPieceGroup*> groups = runtime->FindObjectsOfType<BuildingPieceGroup>();
        // Anything but one structure is reported as a count, so a doubled one fails the comparison
        // as "2 structures".
        if (groups.size() != 1) return fmt::format("{} structures", groups.size());
        std::string text;
        for (const auto& ref : groups[0]->BuildingPieces()) {
            BuildingPiece* piece = ref.Get();
            auto* constructable = piece->GetSceneObject().GetComponent<Constructable>();
            text += fmt::format("{} {} {:.1f} {}; ", piece->GetSceneObject().Name(),
                                BuildingPiece::StateName(piece->State()), constructable->Progress(),
                                piece->Colliders()[0]->ExcludeLayers() == 0 ? "solid" : "frame");
        }
        // Takes the first piece to be the floor, so the structure must not be empty and must have
        // begun with one. The cast is there because SocketAt wants a non-const piece; the socket
        // is just read.
        const BuildingPiece& floor = *groups[0]->BuildingPieces()[0];
        return text + "right " + Occupied(*SocketAt(const_cast<BuildingPiece&>(floor), {2, 0, 0}));
    }

    engine::NullRenderBackend renderer;
    LevelManager* levels = nullptr;
};

// Progress is materials added over materials needed: 1 of 5 for the floor, 1 of 1 for the wall.
// "right 2" is the wall space taken on the floor's right socket.
constexpr const char* BUILT = "Floor0 Placed 0.2 frame; Wall1 Constructed 1.0 solid; right 2";

TEST_F(StructureSlotTest, AStructureComesBackFromASlotWithStatesProgressAndTakenSockets) {
    Build();
    ASSERT_EQ(Structure(), BUILT);
    Save();
    // Empties the scene first, so what is compared after the load can only come from the slot.
    for (BuildingPieceGroup* group : runtime->FindObjectsOfType<BuildingPieceGroup>()) group->Clear();
    Step();
    ASSERT_EQ(Structure(), "0 structures");

    ASSERT_TRUE(levels->TryLoadGame(0));
    Step(2);
    EXPECT_EQ(Structure(), BUILT);
    // The wall space stays taken: no second wall goes onto the socket.
    BuildingPiece* floor = runtime->FindObjectsOfType<BuildingPieceGroup>()[0]->BuildingPieces()[0].Get();
    EXPECT_FALSE(SocketAt(*floor, {2, 0, 0})->SupportsBuildingPiece(*Make(WALL)));
}

TEST_F(StructureSlotTest, AStructureRestoredLongAfterTheSceneLoadedMakesNoNoise) {
    // Past the first second the full build effect is no longer held back, so the silence must come
    // from the restore itself.
    Simulate(1.1f);
    Build();
    Save();
    // Taken after Build, which has already played some of these, so the test compares counts and
    // doesn't expect zero.
    const size_t before = Plays("Placed") + Plays("Built") + Plays("Full");
    ASSERT_TRUE(levels->TryLoadGame(0));
    Step(2);
    EXPECT_EQ(Structure(), BUILT);
    EXPECT_EQ(Plays("Placed") + Plays("Built") + Plays("Full"), before);
}

TEST_F(StructureSlotTest, AFreePieceIsSavedOnlyOncePlaced) {
    // The free piece is a saveable of its own.
    engine::SceneObject* root = Definition(CRATE)->MoldpieceTemplate()->Root();
    root->AddComponent<SaveableObject>()->SetMoldpieceGuid(engine::Guid::NewGuid());
    auto* preview = Make<FreeBuildingPiece>(CRATE);
    Step();
    preview->UpdatePlacement({0, 0, 3}, {1, 0, 0, 0}, nullptr, true);
    Step();
    // The preview was allowed and has run for a frame, yet it is not counted until TryPlace
    // succeeds.
    EXPECT_EQ(levels->SaveableCount(), 0u);
    ASSERT_TRUE(Place(*preview, {0, 0, 3}));
    Step();
    EXPECT_EQ(levels->SaveableCount(), 1u);
}

TEST_F(StructureSlotTest, ASlotAppliedOntoTheOpenSceneReplacesTheStructureInsteadOfDoublingIt) {
    Build();
    Save();
    ASSERT_TRUE(levels->TryLoadGame(0));
    Step(2);
    EXPECT_EQ(Structure(), BUILT);
    // Counts pieces in the whole runtime, which also finds any left outside the structure, where
    // the summary wouldn't show them.
    EXPECT_EQ(runtime->FindObjectsOfType<GroupBuildingPiece>().size(), 2u);
    // Twice in one frame too.
    ASSERT_TRUE(levels->TryLoadGame(0));
    // No frame runs between the two loads, so the second must replace what the first has just
    // made.
    ASSERT_TRUE(levels->TryLoadGame(0));
    Step(2);
    EXPECT_EQ(Structure(), BUILT);
    EXPECT_EQ(runtime->FindObjectsOfType<GroupBuildingPiece>().size(), 2u);
}

}  // namespace
