/*
 * Plays a character that builds: a preview piece is handed to the controller, steps move it and
 * decide whether it is allowed, and TryPlaceBuildingPiece sets it down or refuses. The
 * controller's events are recorded as text lines, so their order and arguments can be compared as
 * a whole. Input contexts and escape callbacks are counted as well, since each way of ending
 * building has to give back what starting it took. The last fixture repeats this through the use
 * key, with a play context beneath the building context.
 */
#include <gmock/gmock.h>

#include "engine/Input/Input.h"
#include "tests/character/Motion/ShakeAssets.h"
#include "tests/survival/Building/BuildingFixture.h"

using State = BuildingPiece::BuildingPieceState;
using testing::ElementsAre;

namespace {

class BuildControllerTest : public BuildingTest {
protected:
    // The player stands with its head (its own transform) at `at`, looking along +Z.
    void Player(engine::Vector3 at = {0, 1.5f, 0}, bool contexts = false) {
        Builder(Startup({Entry("Backpack", 4, {}, {Give(PLANK_ITEM, 5), Give(NAIL_ITEM, 5)})}), at, contexts);
        // The context count is read while the event fires. A line "started(2)" thus shows that the
        // building context is already pushed, and "stopped(1)" that it is already gone.
        controller->BuildingStarted.Add([this] { events.Record("started", Contexts()); });
        controller->BuildingStopped.Add([this] { events.Record("stopped", Contexts()); });
        controller->BuildingPieceChanged.Add([this](BuildingPiece* p) { events.Record("piece", Name(p)); });
        controller->ObjectPlaced.Add([this](BuildingPiece* p) { events.Record("placed", Name(p)); });
    }
    static std::string Name(const BuildingPiece* piece) {
        return piece ? piece->GetSceneObject().Name() : "none";
    }
    static int Contexts() { return InputManager::Instance()->ContextStackCount(); }
    // The name is set before the controller sees the piece, so the recorded lines tell it from
    // copies the controller makes itself, which are called "Floor(Clone)".
    BuildingPiece* Preview(int32_t id, const char* name) {
        BuildingPiece* piece = Make(id);
        piece->GetSceneObject().SetName(name);
        return piece;
    }
    // One step with the key down and one with it up, so that a second call counts as a new press.
    void PressEscape() {
        engine::Input::InjectKey(engine::Key::Escape, true);
        Step();
        engine::Input::InjectKey(engine::Key::Escape, false);
        Step();
    }
    testing_support::EventRecorder events;
};

TEST_F(BuildControllerTest, AnotherPieceSwapsThePreviewAndTheSameOneIsKept) {
    Player();
    // Held by Ref because the controller destroys it on the swap; the Ref then tests false, where
    // a plain pointer would dangle.
    engine::Ref<BuildingPiece> a = Preview(FLOOR, "A");
    controller->SetBuildingPiece(a.Get());
    BuildingPiece* b = Preview(FLOOR, "B");
    controller->SetBuildingPiece(b);
    controller->SetBuildingPiece(b);
    Step();
    EXPECT_FALSE(a);
    EXPECT_EQ(controller->GetBuildingPiece(), b);
    EXPECT_TRUE(controller->Enabled());
    // Handing over B twice raises the piece event twice but keeps the same preview. Building
    // starts once, after the first piece event, and a swap neither stops nor restarts it.
    EXPECT_THAT(events.Lines(), ElementsAre("piece(A)", "started(2)", "piece(B)", "piece(B)"));
    EXPECT_EQ(InputManager::Instance()->EscapeCallbacksCount(), 1);
}

TEST_F(BuildControllerTest, EscapeEndsBuildingOnce) {
    Player();
    engine::Ref<BuildingPiece> a = Preview(FLOOR, "A");
    controller->SetBuildingPiece(a.Get());
    Step();
    PressEscape();
    // The first press has removed the callback, so this one finds nothing to end and adds no
    // lines.
    PressEscape();
    EXPECT_FALSE(a);
    EXPECT_FALSE(controller->Enabled());
    EXPECT_THAT(events.Lines(), ElementsAre("piece(A)", "started(2)", "piece(none)", "stopped(1)"));
    EXPECT_EQ(InputManager::Instance()->EscapeCallbacksCount(), 0);
}

TEST_F(BuildControllerTest, AGroupPieceGoesOnWithAFreshCopyAndAFreePieceEndsBuilding) {
    Player();
    controller->SetBuildingPiece(Preview(FLOOR, "A"));
    // The preview needs steps to be positioned and judged before its state can be relied on.
    Step(2);
    engine::Ref<BuildingPiece> placed = controller->GetBuildingPiece();
    ASSERT_EQ(placed->State(), State::InPlacementAllowed);
    ASSERT_TRUE(controller->TryPlaceBuildingPiece());
    BuildingPiece* next = controller->GetBuildingPiece();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, placed.Get());
    EXPECT_EQ(placed->State(), State::Placed);
    EXPECT_EQ(next->Definition(), Definition(FLOOR));
    // The placed piece is named "A", yet the placed event carries "Floor(Clone)": the controller
    // moves on to the next preview first and then reports that one.
    EXPECT_THAT(events.Lines(),
                ElementsAre("piece(A)", "started(2)", "piece(Floor(Clone))", "placed(Floor(Clone))"));

    events.Clear();
    character->GetTransform().SetPosition({10, 1.5f, 0});  // away from the floor just placed
    controller->SetBuildingPiece(Preview(CRATE, "C"));
    Step(3);
    ASSERT_TRUE(controller->TryPlaceBuildingPiece());
    EXPECT_FALSE(controller->Enabled());
    // Building was still on with the floor's copy, so no "started" appears. A free piece has no
    // successor, so the placed event comes last and carries null.
    EXPECT_THAT(events.Lines(), ElementsAre("piece(C)", "piece(none)", "stopped(1)", "placed(none)"));
    EXPECT_TRUE(placed);
}

TEST_F(BuildControllerTest, APlacementShakesWhoeverStandsWithinFiveMetres) {
    Player();
    // Kept in a local for the whole test, since ShakeData is given a plain pointer to it.
    std::unique_ptr<ShakeMotionData> shake = motion_testing::MakeRotationShake();
    controller->SetCameraShake(ShakeData(shake.get(), 1.0f));
    auto* near = engine::SceneObject::Create("near")->AddComponent<motion_testing::ShakeRecorder>();
    // This one is 1 m from the player's head, the other 9 m behind it, on either side of the five
    // metres.
    near->GetTransform().SetPosition({1, 1.5f, 0});
    auto* far = engine::SceneObject::Create("far")->AddComponent<motion_testing::ShakeRecorder>();
    far->GetTransform().SetPosition({0, 1.5f, -9});
    controller->SetBuildingPiece(Preview(FLOOR, "A"));
    Step(2);
    ASSERT_TRUE(controller->TryPlaceBuildingPiece());
    EXPECT_EQ(near->multipliers.size(), 1u);
    EXPECT_TRUE(far->multipliers.empty());
}

TEST_F(BuildControllerTest, ASecondPlacementInTheSameFrameNeverLandsOnTheFirst) {
    Player();
    // No socket is ever in view: the fresh copy stands freely where the first floor went.
    CharacterBuildController::BuildSettings settings = controller->GetBuildSettings();
    settings.ViewAngleThreshold = 1;
    controller->SetBuildSettings(settings);
    controller->SetBuildingPiece(Preview(FLOOR, "A"));
    Step(2);
    EXPECT_TRUE(controller->TryPlaceBuildingPiece());
    // No step lies between the two calls, so the fresh copy has to be checked against a floor
    // placed in this very frame.
    EXPECT_FALSE(controller->TryPlaceBuildingPiece());
    // A freely placed floor brings its own group. One group with one piece shows that the refused
    // copy left neither behind.
    EXPECT_EQ(runtime->FindObjectsOfType<BuildingPieceGroup>().size(), 1u);
    EXPECT_EQ(runtime->FindObjectsOfType<BuildingPieceGroup>()[0]->BuildingPieces().size(), 1u);
}

TEST_F(BuildControllerTest, APreviewDestroyedElsewhereEndsBuilding) {
    Player();
    BuildingPiece* preview = Preview(FLOOR, "A");
    controller->SetBuildingPiece(preview);
    Step();
    // Destroyed behind the controller's back. The steps that follow let the destruction take
    // effect and the controller notice it.
    engine::Object::Destroy(&preview->GetSceneObject());
    Step(2);
    EXPECT_FALSE(controller->Enabled());
    EXPECT_EQ(Contexts(), 1);
    EXPECT_EQ(InputManager::Instance()->EscapeCallbacksCount(), 0);
}

TEST_F(BuildControllerTest, APlayerGoneWhileBuildingTakesItsContextAndPreviewAlong) {
    Player();
    engine::Ref<BuildingPiece> preview = Preview(FLOOR, "A");
    controller->SetBuildingPiece(preview.Get());
    Step();
    // The player goes while building is still on, so the clean-up has to happen without any call
    // to end building.
    engine::Object::Destroy(&character->GetSceneObject());
    Step(2);
    EXPECT_EQ(Contexts(), 1);
    EXPECT_EQ(InputManager::Instance()->EscapeCallbacksCount(), 0);
    EXPECT_FALSE(preview);
}

TEST_F(BuildControllerTest, ARefusedPlacementPlaysTheSoundAndChangesNothing) {
    Player();
    EXPECT_FALSE(controller->TryPlaceBuildingPiece());  // no preview
    EXPECT_EQ(Plays("Refused"), 1u);
    // Lets the refusal sound's cooldown pass, or the second refusal might not be counted.
    Step();
    controller->SetBuildingPiece(Preview(WALL, "W"));
    Step(2);
    EXPECT_EQ(controller->GetBuildingPiece()->State(), State::InPlacementDenied);  // no socket in view
    EXPECT_FALSE(controller->TryPlaceBuildingPiece());
    EXPECT_EQ(Plays("Refused"), 2u);
    // A refusal keeps building on, so the player can move and try again.
    EXPECT_TRUE(controller->Enabled());
}

TEST_F(BuildControllerTest, AFreePreviewWithNothingInViewStandsAtFullRangeIfTheGroundIsBelowIt) {
    struct Case {
        float z;
        State state;
        float y;
    };
    // The terrain ends at z = 50.
    for (const Case& c : {Case{0, State::InPlacementAllowed, 0}, Case{46, State::InPlacementDenied, 1.5f}}) {
        SCOPED_TRACE(c.z);
        Player({0, 1.5f, c.z});
        controller->SetBuildingPiece(Preview(CRATE, "C"));
        Step(3);
        BuildingPiece* preview = controller->GetBuildingPiece();
        EXPECT_EQ(preview->State(), c.state);
        // The range is 6 m. From z = 0 the crate stands at z = 6 and drops to the ground at y = 0.
        // From z = 46 it would be at z = 52, past the terrain, so it stays at head height, 1.5,
        // and is denied.
        EXPECT_NEAR(glm::distance(preview->GetTransform().Position(), engine::Vector3(0, c.y, c.z + 6)), 0,
                    1e-3f);
        // The next round makes a new player, so the preview and the old player must be gone first.
        controller->SetBuildingPiece(nullptr);
        engine::Object::Destroy(&character->GetSceneObject());
        Step();
    }
}

TEST_F(BuildControllerTest, APreviewSnapsToTheSocketInViewButNeverToOneOutsideTheAngle) {
    auto floorAt = [&](engine::Vector3 at) {
        BuildingPiece* floor = Make(FLOOR);
        Step();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(Place(*floor, at));
        return floor;
    };
    // The floor's left socket lies 4 m ahead, at 29 or 31 degrees off the view from the head; its
    // other sockets lie farther off.
    for (const float degrees : {29.0f, 31.0f}) {
        SCOPED_TRACE(degrees);
        // At 29 degrees this is about 2.22 m, at 31 about 2.40 m. The floor's centre goes 2 m
        // further right, which puts its left socket at exactly this offset.
        const float off = 4 * std::tan(glm::radians(degrees));
        // The first floor is not removed, so the second round takes place 40 m further along Z,
        // where its sockets are out of reach.
        BuildingPiece* floor = floorAt({off + 2, 1.5f, 4 + 20 * (degrees - 29)});
        Player({0, 1.5f, 20 * (degrees - 29)});
        controller->SetBuildingPiece(Preview(WALL, "W"));
        Step(3);
        BuildingPiece* wall = controller->GetBuildingPiece();
        Socket* socket = controller->FindSocket();
        EXPECT_EQ(socket, degrees < 30 ? SocketAt(*floor, {-2, 0, 0}) : nullptr);
        EXPECT_EQ(wall->State(), degrees < 30 ? State::InPlacementAllowed : State::InPlacementDenied);
        if (degrees < 30) {
            EXPECT_TRUE(controller->TryPlaceBuildingPiece());
            // The local pointer still names the wall that was placed, while the controller has
            // moved on to a copy. Snapping to a socket joins the floor's group rather than making
            // a new one.
            EXPECT_EQ(wall->ParentGroup(), floor->ParentGroup());
        }
        controller->SetBuildingPiece(nullptr);
        engine::Object::Destroy(&character->GetSceneObject());
        Step();
    }
}

TEST_F(BuildControllerTest, OfTwoSocketsAtTheSameAngleTheFirstFoundIsUsed) {
    auto* floor = Make<GroupBuildingPiece>(FLOOR);
    Step();
    // Only its side sockets, either side of the view, the right one listed first.
    floor->SetSockets(
        {Socket({2, 0, 0}, {{WALLS, {}, {0, 90, 0}}}), Socket({-2, 0, 0}, {{WALLS, {}, {0, 90, 0}}})});
    // The sockets end up at x = 2 and x = -2, 4 m ahead at head height, so both lie about 26.6
    // degrees off the view, and only the list order can decide.
    ASSERT_TRUE(Place(*floor, {0, 1.5f, 4}));
    Player();
    controller->SetBuildingPiece(Preview(WALL, "W"));
    Step(2);
    EXPECT_EQ(controller->FindSocket(), &floor->GetSockets()[0]);
}

// ---------------------------------------------------------------- the inputs

class BuildingInputTest : public BuildControllerTest {
protected:
    void SetUp() override {
        BuildControllerTest::SetUp();
        playContext->AddBehaviourType<FPSBuildingPreviewsInput>();
        // Pushed before the player is made, so the building context later goes on top of it. The
        // manager gets a plain pointer, and the fixture keeps ownership.
        InputManager::Instance()->PushContext(playContext.get());
        Player({0, 0, 0}, true);
    }
    // A frame in view of the player.
    Constructable& Frame() {
        BuildingPiece* floor = Make(FLOOR);
        Step();
        EXPECT_TRUE(Place(*floor, {0, 0, 4}));
        return *floor->GetSceneObject().GetComponent<Constructable>();
    }
    std::unique_ptr<InputContext> playContext = engine::DataAsset::CreateInstance<InputContext>();
};

TEST_F(BuildingInputTest, ThePlayContextAddsMaterialsAndTheBuildingContextPlaces) {
    Constructable& frame = Frame();
    Step(2);
    EXPECT_TRUE(addInput->Enabled());
    EXPECT_FALSE(placeInput->Enabled());
    // Detection runs at intervals in the physics steps, so some time must pass before the frame is
    // in view.
    Simulate(0.3f);
    ASSERT_EQ(builder->ConstructableInView(), &frame);
    PressUse();
    // The frame needs five units, so one press adds 1/5.
    EXPECT_FLOAT_EQ(frame.Progress(), 0.2f);
    // Outside building the use key never asks to place, so no refusal plays.
    EXPECT_EQ(Plays("Refused"), 0u);

    // Carrying something blocks adding material, whether shown by the flag or by the count alone.
    // Each is tried by itself, and the progress stays put.
    carrying->SetIsCarrying(true);
    PressUse();
    carrying->SetIsCarrying(false);
    carrying->SetCarryCount(2);
    PressUse();
    EXPECT_FLOAT_EQ(frame.Progress(), 0.2f);
}

TEST_F(BuildingInputTest, AfterManyContextSwitchesOnePressActsOnce) {
    Constructable& frame = Frame();
    int placed = 0;
    controller->ObjectPlaced.Add([&](BuildingPiece*) { ++placed; });
    // Each round enters and leaves building. A handler left attached by any of them would make the
    // next press add more than one unit.
    for (int i = 0; i < 4; ++i) {
        controller->SetBuildingPiece(Preview(CRATE, "C"));
        Step();
        controller->SetBuildingPiece(nullptr);
        Step();
    }
    Simulate(0.3f);
    PressUse();
    EXPECT_FLOAT_EQ(frame.Progress(), 0.2f);

    // Turned round, so the floor preview stands clear of the frame.
    character->GetTransform().SetRotation(engine::Quat::Euler(0, 180, 0));
    controller->SetBuildingPiece(Preview(FLOOR, "F"));
    Step(3);
    EXPECT_EQ(controller->GetBuildingPiece()->State(), State::InPlacementAllowed);
    EXPECT_TRUE(placeInput->Enabled());
    // While building, the builder stops looking for frames, so the same key places the floor and
    // adds nothing to the frame.
    EXPECT_FALSE(builder->DetectionEnabled());
    PressUse();
    EXPECT_EQ(placed, 1);
    EXPECT_FLOAT_EQ(frame.Progress(), 0.2f);
}

}  // namespace
