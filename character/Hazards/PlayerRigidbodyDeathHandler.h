#pragma once

#include "character/Hazards/PlayerDeathHandler.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/Rigidbody.h"

// A death that drops the player's eyes on a loose body, so the view tumbles to the ground with the
// speed the player had; respawning puts the eyes and the body back and hands control to the motor.
class PlayerRigidbodyDeathHandler final : public PlayerDeathHandler {
    CAMPER_FIELDS(PlayerRigidbodyDeathHandler, PlayerDeathHandler, _deathRigidbody, _eyesTransform)

public:
    // Each axis of the tumble's torque impulse is drawn within ± half of this.
    static constexpr float TORQUE_SPREAD = 35.0f;
    // The body is thrown with this share of the player's speed, at most 1 unit of impulse.
    static constexpr float VELOCITY_SHARE = 0.5f;

    void SetDeathRigidbody(engine::Rigidbody* body) { _deathRigidbody = body; }
    void SetEyesTransform(engine::Transform* eyes) { _eyesTransform = eyes; }

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnPlayerDeath(const DamageArgs& args) override;
    void OnPlayerRespawn() override;

private:
    // The loose body the eyes ride while dead; inactive and kinematic while alive.
    engine::Ref<engine::Rigidbody> _deathRigidbody;
    // The camera's parent.
    engine::Ref<engine::Transform> _eyesTransform;

    engine::Ref<engine::Transform> _originalEyesParent;
    glm::vec3 _originalPosition{0.0f};
};
