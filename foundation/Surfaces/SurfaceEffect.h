#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Rendering/ParticleSystem.h"

// The visual side of a surface effect (dust, sparks, a decal), taken from a scene pool for each contact.
class SurfaceEffect final : public engine::Behaviour {
    CAMPER_FIELDS(SurfaceEffect, engine::Behaviour, _particles)

public:
    // Starts each system in list order; their own children are left to them.
    void Play();
    // Seconds until the longest of its systems has run once; the pool takes it back after that.
    float EffectLength() const;

    const std::vector<engine::Ref<engine::ParticleSystem>>& Particles() const { return _particles; }
    void SetParticles(std::vector<engine::Ref<engine::ParticleSystem>> particles) {
        _particles = std::move(particles);
    }

private:
    // Systems on this object or below it, by path in the template; empty shows nothing.
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
};
