/*
 * Checks how an object leaves a character's hands, thrown or dropped, with a real rigidbody
 * stepped by the engine. Each test gets a fresh hero with a stub motor, whose velocity the test
 * sets by hand, and a child hand that serves as the drop point. Crates start at x = 20, so a drop
 * shows in their position.
 */
#include <gtest/gtest.h>

#include "character/Character/Character.h"
#include "character/Character/CharacterExtensions.h"
#include "character/Movement/IMotorCC.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Rigidbody.h"
#include "tests/character/Movement/StubMotor.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"

using namespace engine;

namespace {
using FallingMotor = StubMotor;
using Body = testing_support::PointCharacter;
}  // namespace

class CharacterExtensionsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        SceneObject* root = SceneObject::Create("hero");
        // The character gathers its parts when it wakes, so the root stays inactive until the
        // motor has been added.
        root->SetActive(false);
        character = root->AddComponent<Body>();
        motor = root->AddComponent<FallingMotor>();
        SceneObject* hand = SceneObject::Create("hand", &root->GetTransform());
        hand->GetTransform().SetLocalPosition({0, 1.5f, 0.6f});
        dropPoint = &hand->GetTransform();
        root->SetActive(true);
    }
    Rigidbody* Crate() {
        SceneObject* crate = SceneObject::Create("crate");
        crate->GetTransform().SetPosition({20, 0, 0});
        crate->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        auto* body = crate->AddComponent<Rigidbody>();
        body->SetMass(2);
        // Without gravity, the speed after a step comes from the impulse alone.
        body->SetUseGravity(false);
        return body;
    }
    Body* character = nullptr;
    FallingMotor* motor = nullptr;
    Transform* dropPoint = nullptr;
};

TEST_F(CharacterExtensionsTest, ThrowingWhileFallingStillAddsTheVerticalSpeedUpward) {
    motor->velocity = {1, -12, 0};
    EXPECT_EQ(CharacterExtensions::GetVelocity(*character), motor->velocity);
    Rigidbody* body = Crate();
    CharacterExtensions::ThrowObject(*character, *body, {0, 2, 10}, 0.5f);
    Step();
    // An impulse of (1, 14, 10) on 2 kg.
    EXPECT_NEAR(body->Velocity().x, 0.5f, 1e-3);
    // The fall of -12 counts as +12 and adds to the throw's 2, so 14 / 2 kg = 7. With the sign
    // kept it would be -5.
    EXPECT_NEAR(body->Velocity().y, 7.0f, 1e-3);
    EXPECT_NEAR(body->Velocity().z, 5.0f, 1e-3);
}

TEST_F(CharacterExtensionsTest, DroppingFacingAWallPlacesTheObjectAboveTheCharacter) {
    Rigidbody* body = Crate();
    CharacterExtensions::DropObject(*character, *body, *dropPoint, 1);
    EXPECT_NEAR(body->GetTransform().Position().z, 0.6f, 1e-3);  // nothing in front: the drop point

    SceneObject* wall = SceneObject::Create("wall");
    wall->GetTransform().SetPosition({0, 1.5f, 1.5f});  // within the half-metre probe
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.2f});
    Rigidbody* second = Crate();
    CharacterExtensions::DropObject(*character, *second, *dropPoint, 1);
    // The hero stands at the origin: z = 0 instead of the hand's 0.6 shows that the crate went
    // over the hero, at the hand's height.
    EXPECT_NEAR(second->GetTransform().Position().x, 0, 1e-3);
    EXPECT_NEAR(second->GetTransform().Position().y, 1.5f, 1e-3);
    EXPECT_NEAR(second->GetTransform().Position().z, 0, 1e-3);
    EXPECT_EQ(second->Interpolation(), RigidbodyInterpolation::Interpolate);
    // The drop switches interpolation on only for a while; 1.2 seconds is long enough for it to
    // end.
    Simulate(1.2f);
    EXPECT_EQ(second->Interpolation(), RigidbodyInterpolation::None);
}
