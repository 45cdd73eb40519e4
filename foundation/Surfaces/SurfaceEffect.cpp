/*
 * Starts a group of particle systems together and works out how long the group needs, skipping
 * references that are gone.
 */
#include "foundation/Surfaces/SurfaceEffect.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(SurfaceEffect)

void SurfaceEffect::Play() {
    for (const auto& particles : _particles)
        if (engine::ParticleSystem* system = particles.Get()) system->Play(false);
}

float SurfaceEffect::EffectLength() const {
    float longest = 0.0f;
    for (const auto& particles : _particles) {
        const engine::ParticleSystem* system = particles.Get();
        if (!system) continue;
        // A delay of 0.5 and duration of 2 at speed 2 take 1.25 seconds; a speed of zero or less
        // counts as 1, which avoids dividing by zero.
        const float speed = system->SimulationSpeed() > 0.0f ? system->SimulationSpeed() : 1.0f;
        longest = std::max(longest, (system->StartDelay() + system->Duration()) / speed);
    }
    return longest;
}

CAMPER_DEFINE_FIELDS(SurfaceEffect)
