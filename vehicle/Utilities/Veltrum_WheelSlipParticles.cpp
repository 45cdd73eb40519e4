/*
 * Drives one particle system from a slide's on/off state and a 0 to 1 volume. Emit looks the
 * system up, switches its emission, then passes the volume on to SetEmissionRate, which works only
 * with a system already found.
 */
#include "vehicle/Utilities/Veltrum_WheelSlipParticles.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"

CAMPER_REGISTER_TYPE(Veltrum_WheelSlipParticles)
CAMPER_DEFINE_FIELDS(Veltrum_WheelSlipParticles)

engine::ParticleSystem* Veltrum_WheelSlipParticles::WheelParticles() {
    if (!wheelParticles) wheelParticles = GetComponent<engine::ParticleSystem>();
    if (!wheelParticles)
        engine::Log::Error(fmt::format("'{}' has no particle system for its wheel's slide; give the wheel's "
                                       "particle template one.",
                                       GetSceneObject().Name()),
                           this);
    return wheelParticles.Get();
}

void Veltrum_WheelSlipParticles::Emit(bool state, float volume) {
    if (engine::ParticleSystem* particles = WheelParticles()) particles->SetEmissionEnabled(state);
    SetEmissionRate(volume);
}

void Veltrum_WheelSlipParticles::SetEmissionRate(float volume) {
    // NaN would pass straight through the clamp, so a volume that isn't finite counts as 0.
    const float share = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    // With the default rates, volume 0.5 gives 2.5 + 0.5 * 22.5 = 13.75.
    if (engine::ParticleSystem* particles = wheelParticles.Get())
        particles->SetRateOverTime(minEmissionRate + share * (maxEmissionRate - minEmissionRate));
}
