/*
 * Extends the base death handling by swapping the motor for a loose body that carries the eyes.
 * The start saves the eyes' parent and the body's local position, death hands the motor's speed to
 * the body, and respawn puts both back from what was saved. The base method runs first in each
 * override.
 */
#include "character/Hazards/PlayerRigidbodyDeathHandler.h"

#include "character/Movement/IMotorCC.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Random.h"

CAMPER_REGISTER_TYPE(PlayerRigidbodyDeathHandler)

void PlayerRigidbodyDeathHandler::OnBehaviourStart(ICharacter& character) {
    PlayerDeathHandler::OnBehaviourStart(character);
    if (engine::Transform* eyes = _eyesTransform.Get()) _originalEyesParent = eyes->Parent();
    if (engine::Rigidbody* body = _deathRigidbody.Get()) {
        _originalPosition = body->GetTransform().LocalPosition();
        body->GetSceneObject().SetActive(false);
    }
}

void PlayerRigidbodyDeathHandler::OnPlayerDeath(const DamageArgs& args) {
    PlayerDeathHandler::OnPlayerDeath(args);
    // The speed is read before the reset zeroes it, or the body would always drop straight down.
    glm::vec3 velocity{0.0f};
    if (IMotorCC* motor = Character() ? Character()->GetCC<IMotorCC>() : nullptr) {
        velocity = motor->Velocity();
        motor->SetEnabled(false);
        motor->ResetMotor();
    }
    engine::Rigidbody* body = _deathRigidbody.Get();
    // Without a body the motor is still stopped, but the eyes stay where they are.
    if (!body) return;
    // Made dynamic and active before the pushes below, since a kinematic body does not answer to
    // forces.
    body->SetIsKinematic(false);
    body->GetSceneObject().SetActive(true);
    glm::vec3 impulse = velocity * VELOCITY_SHARE;
    // A speed of 6 gives 3, cut to 1, while 1.5 keeps its 0.75. Testing the length first also
    // avoids dividing by zero when the player stood still.
    if (const float length = glm::length(impulse); length > 1.0f) impulse /= length;
    body->AddForce(impulse, engine::ForceMode::Impulse);
    const glm::vec3 torque((engine::Random::Value() - 0.5f) * TORQUE_SPREAD, (engine::Random::Value() - 0.5f) * TORQUE_SPREAD,
                           (engine::Random::Value() - 0.5f) * TORQUE_SPREAD);
    // Relative to the body, as it lies.
    body->AddTorque(body->GetTransform().Rotation() * torque, engine::ForceMode::Impulse);
    if (engine::Transform* eyes = _eyesTransform.Get()) eyes->SetParent(&body->GetTransform(), true);
}

void PlayerRigidbodyDeathHandler::OnPlayerRespawn() {
    PlayerDeathHandler::OnPlayerRespawn();
    if (IMotorCC* motor = Character() ? Character()->GetCC<IMotorCC>() : nullptr) motor->SetEnabled(true);
    if (engine::Transform* eyes = _eyesTransform.Get()) {
        // The parent comes first, as the position and scale set next are relative to it.
        eyes->SetParent(_originalEyesParent.Get(), false);
        eyes->SetLocalPosition(glm::vec3(0.0f));
        eyes->SetLocalScale(glm::vec3(1.0f));
    }
    if (engine::Rigidbody* body = _deathRigidbody.Get()) {
        body->SetIsKinematic(true);
        body->GetSceneObject().SetActive(false);
        body->GetTransform().SetLocalPosition(_originalPosition);
        // Identity, as only the position was saved at the start.
        body->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

CAMPER_DEFINE_FIELDS(PlayerRigidbodyDeathHandler)
