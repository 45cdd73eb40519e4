#include <gmock/gmock.h>

#include "character/Movement/IMotorCC.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Math/Quat.h"
#include "engine/Physics/BoxCollider.h"
#include "survival/Interaction/SimpleInteractable.h"
#include "survival/WorldObjects/Door.h"
#include "engine/Physics/CapsuleCollider.h"
#include "tests/character/Movement/StubMotor.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"

using engine::SceneObject;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Writes down the velocity changes it is given, with ground snapping kept.
class ShovedMotor : public StubMotor {
public:
    std::vector<engine::Vector3> pushes;
    void AddForce(const engine::Vector3& force, engine::ForceMode mode, bool snapToGround) override {
        EXPECT_EQ(mode, engine::ForceMode::VelocityChange);
        EXPECT_TRUE(snapToGround);
        pushes.push_back(force);
    }
};

// A door at the origin facing +Z that opens by 90 degrees of yaw, and a player facing +Z behind it.
class DoorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        SceneObject* object = SceneObject::Create("Door");
        object->SetActive(false);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize({1.0f, 2.0f, 0.1f});
        interactable = object->AddComponent<SimpleInteractable>();
        door = object->AddComponent<Door>();
        door->SetOpenRotation({0.0f, 90.0f, 0.0f});
        object->SetActive(true);

        SceneObject* body = SceneObject::Create("Player");
        body->SetActive(false);
        player = body->AddComponent<testing_support::PointCharacter>();
        body->AddComponent<StubMotor>();
        body->GetTransform().SetPosition({0, 0, -3});
        body->SetActive(true);
        Step();
    }
    float Yaw() const { return engine::Quat::EulerAngles(door->GetTransform().LocalRotation()).y; }
    void Use() { interactable->OnInteract(*player); }

    SimpleInteractable* interactable = nullptr;
    Door* door = nullptr;
    testing_support::PointCharacter* player = nullptr;
};

TEST_F(DoorTest, ItSwingsAwayFromTheUserTogglesThePromptAndKeepsItsCooldown) {
    EXPECT_EQ(interactable->Title(), "Open");
    Use();
    EXPECT_EQ(interactable->Title(), "Close");
    Simulate(8.0f, FRAME);
    EXPECT_NEAR(Yaw(), 90.0f, 0.6f);  // forward by the open rotation: the user faces the door's way
    EXPECT_FALSE(door->IsClosed());

    Use();
    Simulate(0.3f, FRAME);
    Use();  // within the cooldown
    Simulate(8.0f, FRAME);
    EXPECT_TRUE(door->IsClosed());
    EXPECT_EQ(interactable->Title(), "Open");

    // From the other side it opens the other way.
    player->GetTransform().SetRotation(engine::Quat::Euler(0.0f, 180.0f, 0.0f));
    Use();
    Simulate(8.0f, FRAME);
    // From where it closed, within half a degree: the two half degrees may add up.
    EXPECT_NEAR(Yaw(), 270.0f, 1.1f);
}

TEST_F(DoorTest, AHardEnoughHitOpensAClosedDoorFromItsDirectionEvenWithoutASource) {
    EXPECT_EQ(door->ReceiveDamage(29.9f, DamageArgs()), DamageResult::Ignored);
    EXPECT_EQ(door->ReceiveDamage(100.0f), DamageResult::Ignored);
    Simulate(1.0f, FRAME);
    EXPECT_TRUE(door->IsClosed());

    // No source: the force, pushing along -Z, says the hitter faced away from the door's front.
    EXPECT_EQ(door->ReceiveDamage(30.0f, DamageArgs({0, 1, 0}, {0, 0, -40}, nullptr)), DamageResult::Normal);
    Simulate(8.0f, FRAME);
    EXPECT_NEAR(Yaw(), 270.0f, 0.6f);
    EXPECT_EQ(door->ReceiveDamage(80.0f, DamageArgs(player)), DamageResult::Normal)
        << "open: nothing happens";
    Simulate(1.0f, FRAME);
    EXPECT_NEAR(Yaw(), 270.0f, 0.6f);
}

TEST_F(DoorTest, ADoorWithoutAnOpenRotationNeverMovesButItsPromptTurns) {
    door->SetOpenRotation({0.0f, 0.0f, 0.0f});
    Use();
    Simulate(1.0f, FRAME);
    EXPECT_TRUE(door->IsClosed());
    EXPECT_EQ(interactable->Title(), "Close");
}

TEST_F(DoorTest, ACharacterInTheSwingIsPushedAlongTheDoorsAxisEveryFrame) {
    SceneObject* body = SceneObject::Create("Bystander");
    body->SetActive(false);
    body->SetLayer(13);
    body->GetTransform().SetPosition({0.3f, 1.0f, 0.0f});
    body->AddComponent<engine::CapsuleCollider>();
    body->AddComponent<testing_support::PointCharacter>();
    auto* pushed = body->AddComponent<ShovedMotor>();
    body->SetActive(true);
    Step();
    Use();  // the user faces the door's way: pushed towards -Z
    Step(5);
    ASSERT_GE(pushed->pushes.size(), 4u);
    // Along the door's forward axis as it turns, away from the user's side.
    for (const engine::Vector3& push : pushed->pushes) {
        EXPECT_NEAR(glm::length(push), 0.5f, 1e-4f);
        EXPECT_LT(push.z, -0.45f);
    }
}

TEST_F(DoorTest, ALockedDoorShakesDecayingAndEndsWhereItStarted) {
    door->SetLocked(true);
    Use();
    float widest = 0.0f;
    for (float t = 0.0f; t < 0.2f; t += FRAME) {
        Step(1, FRAME);
        widest = std::max(
            widest, Door::AngleBetween(door->GetTransform().LocalRotation(), engine::Quat::Euler(0, 0, 0)));
    }
    EXPECT_GT(widest, 0.5f);
    EXPECT_LE(widest, 18.0f + 1e-3f);
    Simulate(1.0f, FRAME);
    EXPECT_TRUE(door->IsClosed());
    EXPECT_FLOAT_EQ(Door::AngleBetween(door->GetTransform().LocalRotation(), engine::Quat::Euler(0, 0, 0)),
                    0.0f);
}

}  // namespace
