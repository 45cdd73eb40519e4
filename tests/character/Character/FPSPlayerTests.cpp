/*
 * Checks that the player hands movement states on to its motion data handlers, first the head's
 * and then the hands', and that it gives out the parts of its rig. MakePlayer builds a small
 * player in code: the objects and components first, then their fields, read by path through a
 * ReadContext, and only then the activation. Both recording handlers write into one list, which
 * makes the order between them visible. The last test loads the shipped template instead and
 * checks how that one is wired.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/Character/FPSPlayer.h"
#include "character/Motion/MotionBehaviour.h"
#include "character/Motion/MotionMixer.h"
#include "character/Motion/MotionProfile.h"
#include "character/Movement/MovementStateTypeUtils.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Content/Template.h"
#include "engine/Math/Quat.h"
#include "engine/Rendering/Camera.h"
#include "tests/character/MovementRig.h"

using engine::SceneObject;
using State = MovementStateType;

namespace {

// Writes down every state it is told, as "<its object's name>:<state>".
class RecordingDataHandler : public SceneBehaviour, public IMotionDataHandler {
public:
    // Not owned: points at the fixture's list. It has to be set before the first state arrives,
    // since SetStateType uses it unchecked.
    std::vector<std::string>* lines = nullptr;

    void SetPreset(MotionProfile*) override {}
    void SetStateType(MovementStateType state) override {
        lines->push_back(GetSceneObject().Name() + ":" + std::string(MovementStateTypeUtils::Name(state)));
    }
    void SetDataOverride(IMotionData*, bool) override {}
    // Holds no motion data, so each lookup gives null; only the states matter to these tests.
    IMotionData* GetData(std::type_index) const override { return nullptr; }
    void RegisterBehaviour(std::type_index, const MotionDataChangedDelegate&) override {}
    void UnregisterBehaviour(std::type_index, const MotionDataChangedDelegate&) override {}
    void SetDataOverride(std::type_index, IMotionData*) override {}
};

// Ignores the shakes it is given; it exists to be found by its interface.
class ShakePart : public SceneBehaviour, public IShakeHandler {
public:
    void AddShake(const ShakeData&, BodyPoint) override {}
    void AddShake(const ShakeMotionData*, float, BodyPoint) override {}
};

}  // namespace

class FPSPlayerTest : public testing_support::EngineTest {
protected:
    // A first-person player with the movement parts of the movement rig and a recording data handler
    // on its head and on its hands.
    FPSPlayer& MakePlayer() {
        root = SceneObject::Create("player");
        // Inactive until the fields are read, so that the parts wake with their references already
        // filled in.
        root->SetActive(false);
        player = root->AddComponent<FPSPlayer>();
        root->AddComponent<StubMotor>();
        root->AddComponent<movement_testing::FakeMovementInput>();
        root->AddComponent<CharacterIdleState>();
        root->AddComponent<CharacterWalkState>();
        controller = root->AddComponent<PlayerMovementController>();
        // Hands is created before Head on purpose of the order checks: a record of head first can
        // then only come from the player, not from the order of the children.
        for (const char* name : {"Hands", "Head"})
            SceneObject::Create(name, &root->GetTransform())->AddComponent<RecordingDataHandler>()->lines =
                &lines;
        engine::ReadContext context;
        // Resolves the object paths in the fields below: an empty path is the root, others are
        // looked up beneath it, and an unknown one gives null.
        context.findObject = [this](std::string_view path) -> SceneObject* {
            if (path.empty()) return root;
            engine::Transform* child = root->GetTransform().Find(path);
            return child ? &child->GetSceneObject() : nullptr;
        };
        // Both states sit on the root, so the path alone can't tell them apart; the component name
        // picks the one that is meant.
        controller->ReadFields({{"_inputHandler", {{"object", ""}}},
                                {"_defaultStates",
                                 {{{"object", ""}, {"component", "CharacterIdleState"}},
                                  {{"object", ""}, {"component", "CharacterWalkState"}}}}},
                               context);
        player->ReadFields({{"_headMotionDataHandler", {{"object", "Head"}}},
                            {"_handsMotionDataHandler", {{"object", "Hands"}}}},
                           context);
        root->SetActive(true);
        // The parts start in this step, and the controller enters Idle, so two lines are already
        // recorded when a test gets the player.
        Step();
        return *player;
    }

    SceneObject* root = nullptr;
    FPSPlayer* player = nullptr;
    PlayerMovementController* controller = nullptr;
    std::vector<std::string> lines;
};

TEST_F(FPSPlayerTest, EveryStateEnteredGoesToTheHeadsAndThenTheHandsDataHandler) {
    MakePlayer();
    EXPECT_EQ(lines, (std::vector<std::string>{"Head:Idle", "Hands:Idle"}));
    ASSERT_TRUE(controller->TrySetState(State::Walk));
    EXPECT_EQ(lines, (std::vector<std::string>{"Head:Idle", "Hands:Idle", "Head:Walk", "Hands:Walk"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(FPSPlayerTest, DisablingStopsTheHandingOnAndEnablingAgainListensOnce) {
    MakePlayer();
    player->SetEnabled(false);
    // Drops the idle lines left by MakePlayer, so that the list shows only what follows the
    // disable.
    lines.clear();
    ASSERT_TRUE(controller->TrySetState(State::Walk));
    EXPECT_TRUE(lines.empty());

    player->SetEnabled(true);
    // Switching on, off and on again would leave two subscriptions if the disable did not remove
    // its own, and each state would then be written twice.
    player->SetEnabled(false);
    player->SetEnabled(true);
    ASSERT_TRUE(controller->TrySetState(State::Idle));
    // The walk entered while disabled is not made up for: after enabling, only the idle state is
    // handed on.
    EXPECT_EQ(lines, (std::vector<std::string>{"Head:Idle", "Hands:Idle"}));
}

TEST_F(FPSPlayerTest, HandsOutItsRigAndFindsItsShakeHandlerAmongItsParts) {
    FPSPlayer& fps = MakePlayer();
    EXPECT_EQ(fps.HeadMotionDataHandler(),
              root->GetTransform().Find("Head")->GetSceneObject().GetComponent<IMotionDataHandler>());
    EXPECT_EQ(fps.HandsMotionDataHandler(),
              root->GetTransform().Find("Hands")->GetSceneObject().GetComponent<IMotionDataHandler>());
    // MakePlayer fills in no mixers and adds no shake handler, and both are given out as null
    // without complaint.
    EXPECT_EQ(fps.HeadMotionMixer(), nullptr);
    EXPECT_EQ(fps.ShakeHandler(), nullptr);
    // A second player beside a living one would be removed, so the first must be gone at once and
    // not at the next step.
    engine::Object::DestroyImmediate(root);

    root = SceneObject::Create("player");
    root->SetActive(false);
    auto* other = root->AddComponent<FPSPlayer>();
    auto* shakes = SceneObject::Create("Head", &root->GetTransform())->AddComponent<ShakePart>();
    root->SetActive(true);
    // The handler sits on a child and is found without any field naming it, as soon as the root is
    // active and before a step has run.
    EXPECT_EQ(other->ShakeHandler(), shakes);
}

// The shipped player: both rigs wired, every motion found its mixer and data handler, and the view's
// mixer writes a transform of its own, not the head the camera's height controller moves.
TEST_F(FPSPlayerTest, TheShippedPlayerMixesItsHeadAndHandsMotionsOnTheirOwnTransforms) {
    engine::StartupHooks::RunAll();
    log.Clear();  // what the start-up loads of other content say
    auto* original = engine::Resources::Load<engine::Template>("Player/FPSPlayer");
    ASSERT_NE(original, nullptr);
    SceneObject* player = engine::Instantiate(*original, engine::Vector3(0), engine::Quat::Identity());
    auto* fps = player->GetComponent<FPSPlayer>();
    Step(2);
    for (IMotionMixer* rig : {fps->HeadMotionMixer(), fps->HandsMotionMixer()}) {
        auto* mixer = dynamic_cast<MotionMixer*>(rig);
        ASSERT_NE(mixer, nullptr);
        // A motion that failed to find its mixer would make the count smaller than the number of
        // motion components on the mixer's object.
        EXPECT_EQ(mixer->MotionCount(),
                  static_cast<int>(mixer->GetSceneObject().GetComponents<MotionBehaviour>().size()));
        EXPECT_EQ(mixer->TargetTransform(), &mixer->GetTransform());
    }
    EXPECT_NE(fps->HeadMotionDataHandler(), nullptr);
    EXPECT_NE(fps->HandsMotionDataHandler(), nullptr);
    EXPECT_NE(fps->ShakeHandler(), nullptr);
    // The head mixer has to move the object that carries the camera, or its motions would not show
    // in the view.
    EXPECT_NE(fps->HeadMotionMixer()->TargetTransform()->GetSceneObject().GetComponent<engine::Camera>(),
              nullptr);
    // If these were the same transform, the mixer and the height controller would overwrite each
    // other's values.
    EXPECT_NE(fps->HeadMotionMixer()->TargetTransform(), &fps->GetTransformOfBodyPoint(BodyPoint::Head));
    // The input contexts name interface inputs this suite does not link; anything of the rigs counts.
    for (const engine::LogEntry& entry : log.Entries())
        EXPECT_TRUE(entry.level == engine::LogLevel::Info ||
                    entry.message.find("input context") != std::string::npos)
            << entry.message;
}
