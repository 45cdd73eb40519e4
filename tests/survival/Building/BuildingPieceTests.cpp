/*
 * Drives one floor piece through its states and checks what each state turns on or off: colliders,
 * contact mask, obstacle, tint and effects. The fixture makes the floor and runs one step before
 * each test, so the piece has already started when SetState is called. Further tests cover a
 * loaded or stored state, hover text, world bounds, the cyclic order of the group piece
 * definitions, and how sockets keep track of the spaces taken on them.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "survival/Interaction/Interactable.h"
#include "tests/survival/Building/BuildingFixture.h"

using State = BuildingPiece::BuildingPieceState;

namespace {

class BuildingPieceTest : public BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        floor = Make(FLOOR, {0, 0, 3});
        Step();
    }
    engine::Collider& Collider() const { return *floor->Colliders().at(0).Get(); }
    // Null means that no tint is active, which is what a constructed piece is expected to show.
    MaterialEffectSO* Tint() const {
        return floor->GetSceneObject().GetComponent<MaterialEffect>()->ActiveEffect();
    }

    BuildingPiece* floor = nullptr;
};

// The rows run on one piece without a reset, so each row starts from what the row before left
// behind. Order matters: Placed expects the allowed tint right after a row that set it.
TEST_F(BuildingPieceTest, EachStateSetsCollidersContactsObstacleAndTint) {
    struct Case {
        State state;
        bool colliders;
        uint32_t excluded;
        bool obstacle;
        MaterialEffectSO* tint;
    };
    // From the fresh piece (colliders on, touching everything, no tint), in this order.
    const Case cases[] = {
        {State::InPlacementAllowed, false, 0u, false, allowedTint.get()},
        {State::InPlacementDenied, false, 0u, false, deniedTint.get()},
        {State::InPlacementAllowed, false, 0u, false, allowedTint.get()},
        {State::Placed, true, 0xFFFFFFFFu, false, allowedTint.get()},
        {State::Constructed, true, 0u, true, nullptr},
        {State::InPlacementDenied, false, 0u, false, deniedTint.get()},
    };
    for (const Case& c : cases) {
        floor->SetState(c.state);
        SCOPED_TRACE(std::string(BuildingPiece::StateName(c.state)));
        EXPECT_EQ(floor->State(), c.state);
        EXPECT_EQ(Collider().Enabled(), c.colliders);
        // The mask is compared only while the colliders are on; the 0 in the preview rows is a
        // filler.
        if (c.colliders) {
            EXPECT_EQ(Collider().ExcludeLayers(), c.excluded);
        }
        EXPECT_EQ(floor->Obstacle()->Enabled(), c.obstacle);
        EXPECT_EQ(Tint(), c.tint);
    }
}

TEST_F(BuildingPieceTest, FlippingBetweenAllowedAndDeniedNeverSwitchesCollidersBackOn) {
    floor->SetState(State::InPlacementAllowed);
    Collider().SetEnabled(true);  // as if something else had switched it on
    floor->SetState(State::InPlacementDenied);
    floor->SetState(State::InPlacementAllowed);
    // Only a change from outside the preview states switches them off again.
    EXPECT_TRUE(Collider().Enabled());
    // None lies outside the two preview states, so the Denied that follows is a fresh entry and
    // turns the collider off.
    floor->SetState(State::None);
    floor->SetState(State::InPlacementDenied);
    EXPECT_FALSE(Collider().Enabled());
}

TEST_F(BuildingPieceTest, AnOutOfRangeStateIsRefusedAndTheStateKept) {
    // Placed comes first because its full exclusion mask differs from that of a fresh piece. A
    // refused call that was half applied would then show in the mask as well as in the state.
    floor->SetState(State::Placed);
    EXPECT_THROW(floor->SetState(static_cast<State>(5)), std::invalid_argument);
    EXPECT_THROW(floor->SetState(static_cast<State>(-1)), std::invalid_argument);
    EXPECT_EQ(floor->State(), State::Placed);
    EXPECT_EQ(Collider().ExcludeLayers(), 0xFFFFFFFFu);
}

TEST_F(BuildingPieceTest, ASavedStateOutsideTheEnumerationIsLoggedAndTheStateKept) {
    auto* piece = dynamic_cast<GroupBuildingPiece*>(floor);
    piece->SetState(State::Placed);
    GroupBuildingPiece::SaveData saved;
    saved.State = 42;
    // Cleared here so that the single error counted below belongs to this load alone.
    log.Clear();
    piece->LoadMembers(saved);
    EXPECT_EQ(piece->State(), State::Placed);
    EXPECT_TRUE(log.Contains("the saved building piece state 42 is not a state"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // A good saved state on a piece that runs already is shown at once.
    saved.State = static_cast<int32_t>(State::Constructed);
    piece->LoadMembers(saved);
    // Of the states in the table above, only Constructed turns the obstacle on. Checking it
    // without a step in between shows that the load applies the state and does not just store it.
    EXPECT_TRUE(floor->Obstacle()->Enabled());
}

TEST_F(BuildingPieceTest, EffectsPlayOncePerChangeAndNeverInTheSceneFirstSecond) {
    // SetUp has run a single step, so these changes fall within the scene's first second and stay
    // silent.
    floor->SetState(State::Placed);
    floor->SetState(State::Constructed);
    EXPECT_EQ(Plays("Placed") + Plays("Built"), 0u);

    // The piece is still Constructed here, so the next Placed is a real change, while each
    // repeated call is not and adds no sound.
    Simulate(1.1f);
    floor->SetState(State::Placed);
    floor->SetState(State::Placed);
    floor->SetState(State::Constructed);
    floor->SetState(State::Constructed);
    EXPECT_EQ(Plays("Placed"), 1u);
    EXPECT_EQ(Plays("Built"), 1u);

    // The flag mutes the Placed effect too: going from Constructed to Placed is a real change, yet
    // the count stays at 1.
    floor->playConstructEffects = false;
    floor->SetState(State::Placed);
    EXPECT_EQ(Plays("Placed"), 1u);
}

TEST_F(BuildingPieceTest, TheStartStepShowsTheStoredStateOnceEvenConstructed) {
    BuildingPiece* stored = Make(FLOOR, {8, 0, 3});
    // Must be set before the step in which the piece starts, because that step puts the stored
    // state into effect.
    stored->SetStoredState(State::Constructed);
    Step();
    EXPECT_TRUE(stored->Obstacle()->Enabled());
    EXPECT_EQ(stored->GetSceneObject().GetComponent<MaterialEffect>()->ActiveEffect(), nullptr);
    EXPECT_EQ(Plays("Built"), 0u);  // within the first second
}

TEST_F(BuildingPieceTest, AHoverableKeepsItsOwnTitleAndTakesTheDescription) {
    Definition(CRATE)->SetName("");
    Definition(CRATE)->SetDescription("A box.");
    // Found when the piece is made, so it goes into the template.
    engine::SceneObject* root = Definition(CRATE)->MoldpieceTemplate()->Root();
    auto* hover = engine::SceneObject::Create("Sign", &root->GetTransform())->AddComponent<Interactable>();
    hover->SetTitle("Crate of Tools");
    BuildingPiece* withSign = Make(CRATE);
    Step();
    // The description goes to the copy inside the made piece, so that one is looked up. The
    // variable hover still points at the template's own.
    auto* copy = withSign->GetSceneObject().GetComponentInChildren<Interactable>();
    EXPECT_EQ(copy->Title(), "Crate of Tools");
    EXPECT_EQ(copy->Description(), "A box.");
    EXPECT_TRUE(copy->TranslateDescription());

    withSign->SetState(State::InPlacementAllowed);
    withSign->SetState(State::Placed);
    EXPECT_FALSE(copy->Enabled());
    withSign->SetState(State::Constructed);
    EXPECT_TRUE(copy->Enabled());
}

TEST_F(BuildingPieceTest, WorldBoundsTurnTheCentreButNotTheExtents) {
    // The expected centre follows from a local centre of (0, 0.5, 0): a quarter turn about X moves
    // it to (0, 0, 0.5), and adding the position (1, 0, 1) gives (1, 0, 1.5).
    BuildingPiece* crate = Make(CRATE, {1, 0, 1}, engine::Quat::Euler(90, 0, 0));
    const engine::Bounds bounds = crate->GetWorldBounds();
    EXPECT_NEAR(bounds.center.x, 1, 1e-5f);
    EXPECT_NEAR(bounds.center.y, 0, 1e-5f);
    EXPECT_NEAR(bounds.center.z, 1.5f, 1e-5f);
    EXPECT_EQ(bounds.extents, engine::Vector3(0.5f));
}

// With the floor at index 0 and the wall at 1, a step forward from the wall and a step back from
// the floor both wrap. The crate and null are not in the list and count from index 0, so either
// direction lands on the wall.
TEST_F(BuildingPieceTest, TheNextGroupPieceWrapsRoundAndStartsFromTheFirstForOthers) {
    const auto& groupPieces = BuildingPieceDefinition::GroupBuildingPiecesDefinitions();
    ASSERT_EQ(groupPieces.size(), 2u);  // the crate is a free piece
    EXPECT_EQ(groupPieces[0], Definition(FLOOR));
    EXPECT_EQ(BuildingPieceDefinition::GetNextGroupBuildingPiece(Definition(WALL), true), Definition(FLOOR));
    EXPECT_EQ(BuildingPieceDefinition::GetNextGroupBuildingPiece(Definition(FLOOR), false), Definition(WALL));
    EXPECT_EQ(BuildingPieceDefinition::GetNextGroupBuildingPiece(Definition(CRATE), true), Definition(WALL));
    EXPECT_EQ(BuildingPieceDefinition::GetNextGroupBuildingPiece(nullptr, false), Definition(WALL));
}

// An empty content folder.
TEST_F(BuildingPieceTest, TheGroupPieceListIsMadeAgainOnceTheContentIsDropped) {
    // This first call builds the list, so that the later one can show it was dropped by the reset.
    ASSERT_EQ(BuildingPieceDefinition::GroupBuildingPiecesDefinitions().size(), 2u);
    // The new wall holds just an id and a name and no longer counts as a group piece, which leaves
    // the floor alone in the list.
    Write("BuildingPieces/Wall.json",
          R"({"$type": "BuildingPieceDefinition", "_id": 2, "_buildingPieceName": "Wall"})");
    engine::Resources::Reset();
    const auto& groupPieces = BuildingPieceDefinition::GroupBuildingPiecesDefinitions();
    ASSERT_EQ(groupPieces.size(), 1u);
    EXPECT_EQ(groupPieces[0]->Name(), "Floor");
}

class NoGroupPiecesTest : public ContentFolderTest {};

TEST_F(NoGroupPiecesTest, TheNextGroupPieceOfContentWithoutGroupPiecesIsNone) {
    EXPECT_EQ(BuildingPieceDefinition::GetNextGroupBuildingPiece(nullptr, true), nullptr);
    EXPECT_EQ(BuildingPieceDefinition::GetNextGroupBuildingPiece(nullptr, false), nullptr);
}

TEST(SocketTest, SupportsACategoryUntilItsSpaceIsTaken) {
    Socket socket({0, 0, 0}, {{1, {}, {}}, {2, {}, {}}});
    EXPECT_NE(socket.GetBuildingPieceOffset(2), nullptr);
    EXPECT_EQ(socket.GetBuildingPieceOffset(3), nullptr);
    // A category is stored once however often it is given, so 2, 2, 1 takes two spaces.
    socket.OccupySpaces(std::vector<Socket::CategoryReference>{2, 2, 1});
    EXPECT_EQ(socket.OccupiedSpaces().size(), 2u);
    // Freeing 3, which is not taken, is ignored; 1 goes and 2 stays.
    socket.UnoccupySpaces({1, 3});
    ASSERT_EQ(socket.OccupiedSpaces().size(), 1u);
    EXPECT_EQ(socket.OccupiedSpaces()[0], 2);
    Socket other;
    other.OccupySpaces({3, 2});
    // Merging 3 and 2 into the remaining 2 adds just the 3. Taking a space does not need an offset
    // for that category.
    socket.OccupySpaces(other);
    EXPECT_EQ(socket.OccupiedSpaces().size(), 2u);
    // Merging a socket into itself reads and writes the same list, and must neither grow it nor
    // loop.
    socket.OccupySpaces(socket);
    EXPECT_EQ(socket.OccupiedSpaces().size(), 2u);
}

TEST_F(BuildingPieceTest, ASocketSupportsAWallUntilWallsAreTakenWhileFloorsStaySupported) {
    Socket& edge = *SocketAt(*floor, {2, 0, 0});
    BuildingPiece* wall = Make(WALL);
    BuildingPiece* crate = Make(CRATE);
    EXPECT_TRUE(edge.SupportsBuildingPiece(*wall));
    EXPECT_TRUE(edge.SupportsBuildingPiece(*floor));
    EXPECT_FALSE(edge.SupportsBuildingPiece(*crate));  // no entry for props
    edge.OccupySpaces({WALLS});
    EXPECT_FALSE(edge.SupportsBuildingPiece(*wall));
    EXPECT_TRUE(edge.SupportsBuildingPiece(*floor));
}

}  // namespace
