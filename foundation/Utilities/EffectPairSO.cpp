#include "foundation/Utilities/EffectPairSO.h"

#include <algorithm>
#include <limits>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "foundation/Pooling/ScenePools.h"

CAMPER_REGISTER_TYPE(EffectPairSO)

using engine::ParticleSystem;

float EffectPairSO::EffectLength(const ParticleSystem& particles) {
    float longest = 0.0f;
    for (const ParticleSystem* system : particles.GetComponentsInChildren<ParticleSystem>(true)) {
        const float speed = system->SimulationSpeed() > 0.0f ? system->SimulationSpeed() : 1.0f;
        longest = std::max(longest, (system->StartDelay() + system->Duration()) / speed);
    }
    return longest;
}

void EffectPairSO::PlayParticles(ParticleSystem& particles, const glm::vec3& position, const glm::quat& rotation,
                                 int poolCount, const std::string& poolCategory) {
    if (!ScenePools::ContainsPool(particles))
        ScenePools::CreatePool(particles, 2, poolCount, poolCategory, std::numeric_limits<float>::infinity());
    if (ParticleSystem* instance = ScenePools::GetObject(particles, position, rotation)) {
        instance->Play(true);
        // The pool does not release on its own, so each effect hands its copy back once it has run;
        // otherwise every play would take a new copy and leave it in the scene.
        if (auto* poolable = instance->GetComponent<PoolableObject>()) poolable->ReleaseObject(EffectLength(*instance));
    }
}

void EffectPairSO::PlayAtPosition(const glm::vec3& position, const glm::quat& rotation) {
    if (ParticleSystem* particles = _particles.Get()) PlayParticles(*particles, position, rotation, _poolCount, Name());
    if (AudioDataSO* audio = _audio.Get()) audio->PlayAtPoint(position);
}

CAMPER_DEFINE_FIELDS(EffectPairSO)
