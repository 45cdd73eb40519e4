#pragma once

#include <vector>

#include "character/Damage/HealthManager.h"
#include "character/Damage/IDamageReceiver.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Physics/SphereCollider.h"
#include "tests/character/Movement/StubMotor.h"
#include "tests/support/PointCharacter.h"

namespace hazard_testing {

// A motor that writes down the pushes it is given.
class PushedMotor : public StubMotor {
public:
    std::vector<engine::Vector3> pushes;
    void AddForce(const engine::Vector3& force, engine::ForceMode mode, bool snapToGround) override {
        EXPECT_EQ(mode, engine::ForceMode::Impulse);
        EXPECT_FALSE(snapToGround);
        pushes.push_back(force);
    }
};

// A world object that counts the hits it takes.
class CountingReceiver : public SceneBehaviour, public IDamageReceiver {
public:
    std::vector<float> damage;
    std::vector<DamageArgs> args;
    ICharacter* Character() const override { return nullptr; }
    DamageResult ReceiveDamage(float amount) override { return ReceiveDamage(amount, DamageArgs::Default); }
    DamageResult ReceiveDamage(float amount, const DamageArgs& hit) override {
        damage.push_back(amount);
        args.push_back(hit);
        return DamageResult::Normal;
    }
};

struct RigCharacter {
    engine::SceneObject* root = nullptr;
    HealthManager* health = nullptr;
    PushedMotor* motor = nullptr;
};

// A character with health and a motor at `position`, with a sphere collider of `radius` (none for 0)
// on a kinematic body, so triggers and overlaps see it. `build` adds further parts before it wakes.
template <class Build>
RigCharacter MakeCharacter(const glm::vec3& position, float radius, Build build) {
    RigCharacter c;
    c.root = engine::SceneObject::Create("player");
    c.root->SetActive(false);
    c.root->SetLayer(13);
    c.root->GetTransform().SetPosition(position);
    c.root->AddComponent<testing_support::PointCharacter>();
    c.health = c.root->AddComponent<HealthManager>();
    c.motor = c.root->AddComponent<PushedMotor>();
    if (radius > 0.0f) {
        c.root->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        c.root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    }
    build(*c.root);
    c.root->SetActive(true);
    return c;
}
inline RigCharacter MakeCharacter(const glm::vec3& position, float radius = 0.0f) {
    return MakeCharacter(position, radius, [](engine::SceneObject&) {});
}

}  // namespace hazard_testing
