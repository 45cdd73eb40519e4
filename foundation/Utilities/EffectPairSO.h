#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Rendering/ParticleSystem.h"
#include "foundation/Audio/AudioDataSO.h"

// A particle effect and a sound played together at a point (a building piece when it is built). The
// particles come from the scene pools, one pool per template named after this asset, and go back to
// it when the effect is over.
class EffectPairSO final : public engine::DataAsset {
    CAMPER_FIELDS(EffectPairSO, engine::DataAsset, _particles, _poolCount, _audio)

public:
    void PlayAtPosition(const glm::vec3& position, const glm::quat& rotation);
    // The particles alone, from the scene pool of their template (made on first use, keeping up to
    // `poolCount` copies under `poolCategory`).
    static void PlayParticles(engine::ParticleSystem& particles, const glm::vec3& position, const glm::quat& rotation,
                              int poolCount, const std::string& poolCategory);

    engine::ParticleSystem* Particles() const { return _particles.Get(); }
    void SetParticles(engine::ParticleSystem* particles) { _particles = particles; }
    int PoolCount() const { return _poolCount; }
    void SetPoolCount(int count) { _poolCount = count; }
    AudioDataSO* Audio() const { return _audio.Get(); }
    void SetAudio(AudioDataSO* audio) { _audio = audio; }

    // Seconds until every system of the effect's tree has run once: start delay plus duration, at its
    // simulation speed.
    static float EffectLength(const engine::ParticleSystem& particles);

private:
    // The particle system on a template object, by resource path; none plays only the sound.
    engine::Ref<engine::ParticleSystem> _particles;
    // Most copies the pool keeps; 4 covers a burst of pieces built at once.
    int _poolCount = 4;
    // The sound, by resource path; none plays only the particles.
    engine::Ref<AudioDataSO> _audio;
};
