#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Rendering/ParticleSystem.h"
#include "vehicle/Controller/Veltrum_Component.h"

// The dust or smoke of a sliding wheel: the controller switches it on and off, thicker the harder the
// wheel slides.
class Veltrum_WheelSlipParticles final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_WheelSlipParticles, Veltrum_Component, wheelParticles, minEmissionRate,
                  maxEmissionRate)

public:
    // The particle system on this object, found on first need; none (logged) when the wheel's template
    // lacks one.
    engine::ParticleSystem* WheelParticles();
    void Emit(bool state, float volume);
    void Emit(bool state) { Emit(state, 0.5f); }
    // Particles a second, from the least at volume 0 to the most at 1.
    void SetEmissionRate(float volume);

private:
    engine::Ref<engine::ParticleSystem> wheelParticles;
    float minEmissionRate = 2.5f;
    float maxEmissionRate = 25.0f;
};
