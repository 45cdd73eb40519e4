#pragma once

#include "character/Damage/DamageArgs.h"
#include "character/Hazards/LightEffect.h"
#include "character/Motion/ShakeData.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Rendering/ParticleSystem.h"
#include "foundation/Audio/AudioDataSO.h"

// A blast: everything in _radius is hurt (falling off with the square of the distance), characters
// are pushed away and up (falling off linearly), loose bodies are thrown, and the flash, particles and
// sound play.
class Explosion final : public engine::Behaviour {
    CAMPER_FIELDS(Explosion, engine::Behaviour, _force, _damage, _radius, _explosionAudio, _cameraShake, _lightEffect,
                  _particles)

public:
    // Layers 0, 9, 12, 13 and 16: the world, interactables, hitboxes, characters and building pieces.
    static constexpr uint32_t BLAST_LAYERS = 78337;
    // Characters weigh in as a motor mass, far more than loose bodies: their push is scaled up.
    static constexpr float CHARACTER_EXTRA_FORCE_MOD = 30.0f;

    void Detonate() { Detonate(nullptr); }
    void Detonate(IDamageSource* source);

    // The damage and hit of a receiver whose transform is at `hitPosition`.
    float DamageAt(const glm::vec3& hitPosition) const;
    DamageArgs ArgsAt(const glm::vec3& hitPosition, IDamageSource* source) const;
    // The push given to a character at `position`, before the motor divides it by its mass.
    glm::vec3 CharacterPushAt(const glm::vec3& position) const;

    void SetForce(float force) { _force = force; }
    void SetDamage(float damage) { _damage = damage; }
    void SetRadius(float radius) { _radius = radius; }
    void SetCameraShake(const ShakeData& shake) { _cameraShake = shake; }

protected:
    void OnEnable() override;

private:
    // Push strength: the impulse given to loose bodies at the centre, and the base of the characters' push.
    float _force = 20.0f;
    // Health points dealt at the centre.
    float _damage = 90.0f;
    // Metres the blast reaches; 7, a grenade's.
    float _radius = 7.0f;
    engine::Ref<AudioDataSO> _explosionAudio;
    // Felt by every shake handler within the blast's radius, less with distance.
    ShakeData _cameraShake;
    engine::Ref<LightEffect> _lightEffect;
    engine::Ref<engine::ParticleSystem> _particles;
};
