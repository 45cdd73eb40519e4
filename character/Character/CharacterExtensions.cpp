/*
 * Reads a character's velocity and carries it over to bodies that are thrown or dropped.
 * DropObject first settles a position and rotation, then pushes and spins the body if there is
 * one. Both ways of letting go use GetVelocity and RandomAxis, so a character without a motor adds
 * no speed of its own.
 */
#include "character/Character/CharacterExtensions.h"

#include "character/Movement/IMotorCC.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Random.h"
#include "engine/Physics/Rigidbody.h"
#include "foundation/Utilities/CoroutineUtils.h"
#include "foundation/Utilities/PhysicsUtils.h"

namespace {
// Layers 0, 14 and 15: what a dropped object must not be pushed into.
constexpr uint32_t DROP_OBSTACLE_MASK = 49153;
constexpr float DROP_PROBE_RADIUS = 0.5f;
constexpr float DROP_PROBE_DISTANCE = 0.5f;
}  // namespace

glm::vec3 CharacterExtensions::GetVelocity(const ICharacter& character) {
    IMotorCC* motor = nullptr;
    return character.TryGetCC(motor) ? motor->Velocity() : glm::vec3(0);
}

glm::vec3 CharacterExtensions::RandomAxis() {
    glm::vec3 axis = engine::Quat::EulerAngles(engine::Random::RotationUniform());
    const float length = glm::length(axis);
    // The Euler angles serve merely as a random vector. One too short to normalise becomes zero,
    // which means no spin rather than a division by almost zero.
    return length <= 0.00001f ? glm::vec3(0) : axis / length;
}

void CharacterExtensions::ThrowObject(const ICharacter& character, engine::Rigidbody& body, const glm::vec3& throwForce,
                                      float throwTorque) {
    const glm::vec3 v = GetVelocity(character);
    const glm::vec3 axis = RandomAxis();
    // A falling character must not drag the throw down: with a throw force of 2 upward and a
    // vertical velocity of -3, the upward impulse is 5.
    body.AddForce({throwForce.x + v.x, throwForce.y + std::abs(v.y), throwForce.z + v.z}, engine::ForceMode::Impulse);
    body.AddTorque(axis * throwTorque, engine::ForceMode::Impulse);
}

void CharacterExtensions::DropObject(const ICharacter& character, engine::Component& component,
                                     const engine::Transform& dropPoint, float dropForce) {
    const glm::vec3 forward = glm::normalize(dropPoint.Forward());
    const glm::vec3 from = dropPoint.Position();
    engine::RaycastHit hit;
    const bool blocked = PhysicsUtils::SphereCastOptimized(engine::Ray(from, forward), DROP_PROBE_RADIUS,
                                                           DROP_PROBE_DISTANCE, hit, DROP_OBSTACLE_MASK, nullptr,
                                                           engine::QueryTriggerInteraction::Ignore);
    const engine::Transform& root = const_cast<engine::Transform&>(dropPoint).Root();
    // When blocked, only the height of the drop point is kept: a root at (2, 0, 5) and a drop
    // point at (2, 1.5, 5.6) give (2, 1.5, 5).
    const glm::vec3 position = blocked ? glm::vec3(root.Position().x, from.y, root.Position().z) : from;

    // A straight component-wise blend towards a random rotation, normalised.
    const glm::quat look = engine::Quat::LookRotation(forward);
    const glm::quat random = engine::Random::RotationUniform();
    // Weights are 0.9 and 0.1. A weighted sum of two different unit quaternions is not of unit
    // length, hence the normalising.
    const glm::quat rotation = glm::normalize(look * (1.0f - ROTATION_RANDOMNESS) + random * ROTATION_RANDOMNESS);

    engine::Rigidbody* body = component.GetComponent<engine::Rigidbody>();
    engine::Transform& t = component.GetTransform();
    if (!body) {
        t.SetPositionAndRotation(position, rotation);
        return;
    }
    const glm::vec3 v = GetVelocity(character);
    const float mass = body->Mass();
    // Scaling by mass makes the forward push independent of it: mass 2 and force 4 give an impulse
    // of 6, which is a speed of 3, or 0.75 times the force.
    const float b = mass * dropForce * 0.75f;
    body->AddForce({v.x + b * forward.x, std::abs(v.y) + b * forward.y, v.z + b * forward.z},
                   engine::ForceMode::Impulse);
    // Heavier bodies spin more slowly: force 4 gives 2 radians per second at mass 2 and 1 at mass
    // 4. A mass of zero gives no spin.
    body->SetAngularVelocity(RandomAxis() * (mass > 0 ? dropForce / mass : 0.0f));
    // Only a body without interpolation is switched, so one that already had a mode keeps it.
    if (body->Interpolation() == engine::RigidbodyInterpolation::None) {
        body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
        // The body may be destroyed during the delay; the Ref then yields null and the callback
        // does nothing.
        engine::Ref<engine::Rigidbody> keep(body);
        auto* host = dynamic_cast<engine::Behaviour*>(&component);
        CoroutineUtils::InvokeDelayed(
            host ? host : body,
            [keep] {
                if (engine::Rigidbody* b = keep.Get()) b->SetInterpolation(engine::RigidbodyInterpolation::None);
            },
            INTERPOLATION_DISABLE_DELAY);
    }
    body->SetPosition(position);
    body->SetRotation(rotation);
}
