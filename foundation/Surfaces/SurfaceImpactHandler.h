#pragma once

#include <cstdint>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "foundation/Surfaces/SurfaceDefinition.h"

// What an impact handler plays. Numbers as stored in content.
enum class ImpactPlayFlags : uint8_t { None = 0, PlayAudio = 1, PlayParticles = 2 };

constexpr ImpactPlayFlags operator|(ImpactPlayFlags a, ImpactPlayFlags b) {
    return static_cast<ImpactPlayFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(ImpactPlayFlags flags, ImpactPlayFlags flag) {
    return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(flag)) != 0;
}

// Gives a physics object the impact sound (and optionally particles) of its own surface when it hits
// something hard enough. An object with no surface at all loses the component.
class SurfaceImpactHandler final : public engine::Behaviour {
    CAMPER_FIELDS(SurfaceImpactHandler, engine::Behaviour, _impactFlags, _volumeMultiplier)

public:
    // Game seconds between two impacts that are heard.
    static constexpr float PLAY_COOLDOWN = 0.4f;
    // Metres per second of relative speed below which a touch is no impact.
    static constexpr float MIN_SPEED_THRESHOLD = 2.5f;

    // The volume factor of an impact at that relative speed, before the multiplier and the audio's own.
    static float ImpactVolume(float speed);

    ImpactPlayFlags ImpactFlags() const { return _impactFlags; }
    void SetImpactFlags(ImpactPlayFlags flags) { _impactFlags = flags; }
    float VolumeMultiplier() const { return _volumeMultiplier; }
    void SetVolumeMultiplier(float multiplier) { _volumeMultiplier = multiplier; }

protected:
    void OnCreate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    // Sound only; particles on every crate would be noise.
    ImpactPlayFlags _impactFlags = ImpactPlayFlags::PlayAudio;
    // Scales the impact's volume; 1 as the surface's audio gives it.
    float _volumeMultiplier = 1.0f;

    // A handle: the definition belongs to the resource cache, which may drop it.
    engine::Ref<SurfaceDefinition> _surface;
    float _playEffectsTimer = 0.0f;
};
