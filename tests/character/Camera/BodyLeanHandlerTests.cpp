/*
 * These tests drive a lean handler on a small player rig and check when it accepts, refuses or
 * ends a sideways lean. A stub motor supplies speed and ground contact, and a movable wall on the
 * obstruction layer supplies the blocked space. The fixture builds the rig while it is inactive,
 * fills in the handler's fields and then activates it, so each test begins with a centred lean and
 * a distant wall. A moved wall is followed by a frame before the handler is asked again.
 */
#include <gmock/gmock.h>

#include "character/Camera/BodyLeanHandler.h"
#include "character/Motion/LeanMotion.h"
#include "character/Motion/MotionMixer.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/BoxCollider.h"
#include "tests/character/Movement/StubMotor.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"
#include "tests/support/ReadFields.h"

using engine::SceneObject;

namespace {

constexpr int WALL_LAYER = 8;

// A player whose head (at 1.6 m, facing +Z) carries a mixer with the body's lean motion and whose
// hands carry the held item's; a wall to the right can be moved in.
class BodyLeanTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        root = SceneObject::Create("Player");
        // Kept inactive until the fields are read, so the handler does not wake up without its
        // transforms and motions.
        root->SetActive(false);
        root->AddComponent<testing_support::PointCharacter>();
        motor = root->AddComponent<StubMotor>();
        SceneObject* head = SceneObject::Create("Head", &root->GetTransform());
        head->GetTransform().SetLocalPosition({0, 1.6f, 0});
        head->AddComponent<MotionMixer>();
        head->AddComponent<LeanMotion>();
        SceneObject* hands = SceneObject::Create("Hands", &head->GetTransform());
        hands->AddComponent<MotionMixer>();
        hands->AddComponent<LeanMotion>();
        lean = root->AddComponent<BodyLeanHandler>();
        testing_support::ReadFieldsIn(
            *lean,
            {{"_obstructionMask", 1u << WALL_LAYER},
             {"_referenceTransform", {{"object", "Head"}}},
             {"_bodyLeanMotion", {{"object", "Head"}, {"component", "LeanMotion"}}},
             {"_wieldableLeanMotion", {{"object", "Head/Hands"}, {"component", "LeanMotion"}}}},
            *root);
        root->SetActive(true);
        wall = SceneObject::Create("Wall");
        wall->SetLayer(WALL_LAYER);
        // The box is 0.2 m thick along x, which is why its centre goes 0.1 m beyond the face that
        // a test asks for.
        wall->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 4.0f, 4.0f});
        // At 5 m the wall is far outside the cast of about 0.55 m, so nothing obstructs a lean
        // until a test moves it.
        PlaceWall(5.0f);
        Step();
    }
    // The wall's face towards the player at `x`.
    void PlaceWall(float x) { wall->GetTransform().SetPosition({x + 0.1f, 1.5f, 0.0f}); }

    SceneObject* root = nullptr;
    SceneObject* wall = nullptr;
    StubMotor* motor = nullptr;
    BodyLeanHandler* lean = nullptr;
};

TEST_F(BodyLeanTest, NoLeanAtSpeedOrInTheAir) {
    motor->velocity = {0, 0, 5};
    lean->SetLeanState(BodyLeanState::Right);
    EXPECT_EQ(lean->LeanState(), BodyLeanState::Center);
    motor->velocity = {0, 0, 0};
    motor->grounded = false;
    lean->SetLeanState(BodyLeanState::Left);
    EXPECT_EQ(lean->LeanState(), BodyLeanState::Center);
    motor->grounded = true;
    // This request comes in the same frame as the two refused ones and still succeeds, so a
    // refusal must not start the cooldown.
    lean->SetLeanState(BodyLeanState::Left);
    EXPECT_EQ(lean->LeanState(), BodyLeanState::Left);
}

TEST_F(BodyLeanTest, AWallCloseByRefusesOrHalvesTheLeanAndTheLeanFollowsItIn) {
    // The cast: from the head towards 0.35 m right and 0.2 m down, 0.403 m plus 0.15 of padding.
    const float length = std::sqrt(0.35f * 0.35f + 0.2f * 0.2f) + 0.15f;
    const float across = 0.35f / std::sqrt(0.35f * 0.35f + 0.2f * 0.2f);
    // Turns a free share of the cast into the x of the wall's face. The length is about 0.553 and
    // its sideways share 0.868, so 0.3 free gives 0.2 + 0.3 × 0.553 × 0.868 = 0.344 m, and 0.5
    // free gives 0.440 m.
    auto wallFor = [&](float free) { return 0.2f + free * length * across; };
    PlaceWall(wallFor(0.3f));
    Step();
    // The refused request still leaves the measured room in MaxLeanPercent, which the check after
    // the state reads.
    lean->SetLeanState(BodyLeanState::Right);
    EXPECT_EQ(lean->LeanState(), BodyLeanState::Center) << "30% free is not enough";
    EXPECT_NEAR(lean->MaxLeanPercent(), 0.3f, 0.02f);

    PlaceWall(wallFor(0.5f));
    Step();
    lean->SetLeanState(BodyLeanState::Right);
    EXPECT_EQ(lean->LeanState(), BodyLeanState::Right);
    EXPECT_NEAR(lean->MaxLeanPercent(), 0.5f, 0.02f);

    // Coming in, the wall takes the room away frame by frame; below the cutoff the lean ends.
    PlaceWall(wallFor(0.4f));
    Step();
    EXPECT_NEAR(lean->MaxLeanPercent(), 0.4f, 0.02f);
    EXPECT_EQ(lean->LeanState(), BodyLeanState::Right);
    // From 0.4, where the lean held, to 0.2, where it must end without any request. The percentage
    // then goes back to 1.
    PlaceWall(wallFor(0.2f));
    Step();
    EXPECT_EQ(lean->LeanState(), BodyLeanState::Center) << "the return to the centre ignores the cooldown";
    EXPECT_FLOAT_EQ(lean->MaxLeanPercent(), 1.0f);
}

TEST_F(BodyLeanTest, ARequestWithinTheCooldownIsIgnored) {
    lean->SetLeanState(BodyLeanState::Left);
    // Only 0.1 s after the accepted lean to the left, so the request for the right must leave the
    // state as it is.
    Simulate(0.1f);
    lean->SetLeanState(BodyLeanState::Right);
    EXPECT_EQ(lean->LeanState(), BodyLeanState::Left);
    Simulate(0.15f);
    lean->SetLeanState(BodyLeanState::Center);
    EXPECT_EQ(lean->LeanState(), BodyLeanState::Center);
}

}  // namespace
