/*
 * Sets off a blast that pushes characters, damages receivers and throws rigid bodies around one
 * centre. Detonate gathers the colliders in range and gives each one whichever of the three
 * effects its object supports, then plays light, particles, sound and camera shake once for the
 * whole blast. Damage and push are worked out separately: damage falls with the square of the
 * distance, the push through LinearFalloff. Both use this object's current position.
 */
#include "character/Hazards/Explosion.h"

#include <algorithm>

#include "character/Character/ICharacter.h"
#include "character/Damage/IDamageReceiver.h"
#include "character/Hazards/Falloff.h"
#include "character/Motion/ShakeEvents.h"
#include "character/Movement/IMotorCC.h"
#include "engine/Content/DesignerEvent.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/Rigidbody.h"
#include "foundation/Audio/AudioManager.h"

CAMPER_REGISTER_TYPE(Explosion)
CAMPER_DESIGNER_ACTION(Explosion, "Detonate", [](Explosion& explosion) { explosion.Detonate(); })

namespace {
// Closer than this the hit has no direction of its own.
constexpr float SAME_POINT = 1e-5f;
}  // namespace

// Light and particles are stopped on enabling, so they wait for Detonate to play them.
void Explosion::OnEnable() {
    if (LightEffect* light = _lightEffect.Get()) light->Stop(true);
    if (engine::ParticleSystem* particles = _particles.Get()) particles->Stop(true);
}

float Explosion::DamageAt(const glm::vec3& hitPosition) const {
    // Written as a negation so that a NaN radius is turned away along with zero and negative ones,
    // before the division below.
    if (!(_radius > 0.0f)) return 0.0f;
    const glm::vec3 d = hitPosition - GetTransform().Position();
    // Squared distances need no square root and keep damage high near the centre: with radius 4, a
    // hit 2 away has share 4/16 and takes 75% of the damage.
    const float share = glm::dot(d, d) / (_radius * _radius);
    return share < 1.0f ? _damage * (1.0f - share) : 0.0f;
}

DamageArgs Explosion::ArgsAt(const glm::vec3& hitPosition, IDamageSource* source) const {
    const glm::vec3 d = hitPosition - GetTransform().Position();
    const float length = glm::length(d);
    // Dividing by a length near zero would give no usable direction, so such a hit carries no
    // force, though its damage is almost full.
    const glm::vec3 force = length > SAME_POINT ? d / length * _force : glm::vec3(0.0f);
    return DamageArgs(DamageType::Explosion, hitPosition, force, source);
}

glm::vec3 Explosion::CharacterPushAt(const glm::vec3& position) const {
    const glm::vec3 d = position - GetTransform().Position();
    // A character whose collider reaches into the sphere while its position lies outside is not pulled in.
    const float share = LinearFalloff(glm::length(d), _radius);
    // One unit of lift is added to the direction only; the falloff above uses the true distance. A
    // character level with the centre and one unit to the side is pushed up at 45 degrees.
    const glm::vec3 away = d + glm::vec3(0.0f, 1.0f, 0.0f);
    const float length = glm::length(away);
    // Right under the centre the push has no direction of its own: straight up.
    const glm::vec3 direction = length > SAME_POINT ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    return direction * _force * share * CHARACTER_EXTRA_FORCE_MOD;
}

void Explosion::Detonate(IDamageSource* source) {
    const glm::vec3 centre = GetTransform().Position();
    // A list of its own: the shared query buffer holds too few for a crowd, and a hit may query again.
    const std::vector<engine::Collider*> found = engine::Physics::OverlapSphere(
        centre, std::clamp(_radius, 0.0f, MAX_HAZARD_RADIUS), BLAST_LAYERS, engine::QueryTriggerInteraction::Collide);
    for (engine::Collider* collider : found) {
        engine::SceneObject& object = collider->GetSceneObject();
        if (ICharacter* character = object.GetComponent<ICharacter>())
            if (IMotorCC* motor = character->GetCC<IMotorCC>())
                motor->AddForce(CharacterPushAt(character->GetTransform().Position()), engine::ForceMode::Impulse, false);
        if (IDamageReceiver* receiver = object.GetComponent<IDamageReceiver>()) {
            // Distance is measured to the collider's own position, not its nearest surface. A
            // large collider that reaches into the blast from a position outside the radius is
            // still told of the hit, with damage 0.
            const glm::vec3 hit = collider->GetTransform().Position();
            receiver->ReceiveDamage(DamageAt(hit), ArgsAt(hit, source));
        }
        if (engine::Rigidbody* body = collider->AttachedRigidbody())
            body->AddExplosionForce(_force, centre, _radius, 1.0f, engine::ForceMode::Impulse);
    }
    // Played after the loop, so a blast that reaches nobody is still seen and heard.
    if (LightEffect* light = _lightEffect.Get()) light->Play(true);
    if (engine::ParticleSystem* particles = _particles.Get()) particles->Play(true);
    if (AudioDataSO* audio = _explosionAudio.Get())
        if (AudioManager* manager = AudioManager::Instance()) manager->PlayClipAtPoint(audio->Clip(), centre, audio->Volume(), 1.0f);
    ShakeEvents::DoShake(centre, _cameraShake, _radius);
}

CAMPER_DEFINE_FIELDS(Explosion)
