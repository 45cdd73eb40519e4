/*
 * Looks up the object's own surface once at creation, then answers hard collisions with that
 * surface's impact sound and particles. The surface of the other object is not consulted. One
 * cooldown covers both outputs, and the flags choose between them.
 */
#include "foundation/Surfaces/SurfaceImpactHandler.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Collision.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Surfaces/SurfaceManager.h"

CAMPER_REGISTER_TYPE(SurfaceImpactHandler)

float SurfaceImpactHandler::ImpactVolume(float speed) {
    // Amounts to speed / 25 within limits: 2.5 gives 0.1, raised to 0.2; 10 gives 0.4; 25 and
    // above give 1.
    return std::clamp(speed / MIN_SPEED_THRESHOLD / 10.0f, 0.2f, 1.0f);
}

void SurfaceImpactHandler::OnCreate() {
    const SurfaceManager* manager = SurfaceManager::Instance();
    const SurfaceDefinition* surface =
        manager ? manager->GetSurfaceFromCollider(GetComponent<engine::Collider>()) : nullptr;
    // The manager falls back to its default surface, so this happens when there is no manager or
    // no default either.
    if (!surface) {
        engine::Log::Warning(
            "No corresponding surface definition found for this object, removing this component.", this);
        engine::Object::Destroy(this);
        return;
    }
    _surface = const_cast<SurfaceDefinition*>(surface);
}

void SurfaceImpactHandler::OnCollisionEnter(const engine::Collision& collision) {
    const SurfaceDefinition* surface = _surface.Get();
    if (!surface) return;
    const float now = engine::Time::GameTime();
    const float speed = glm::length(collision.relativeVelocity);
    // A touch that is too slow returns before the timer is set, so it cannot hold back a real
    // impact right after it.
    if (now < _playEffectsTimer || speed < MIN_SPEED_THRESHOLD) return;
    // An impact at 10.0 blocks others until 10.4, even if nothing could be played for it.
    _playEffectsTimer = now + PLAY_COOLDOWN;

    const AdvancedAudioData& audio = surface->ImpactEffect.AudioData;
    AudioManager* audioManager = AudioManager::Instance();
    if (HasFlag(_impactFlags, ImpactPlayFlags::PlayAudio) && audio.IsPlayable() && audioManager) {
        engine::AudioClip* clip = audio.Clip();
        const float volume = ImpactVolume(speed) * _volumeMultiplier * audio.Volume();
        audioManager->PlayClipAtPoint(clip, GetTransform().Position(), volume, audio.Pitch());
    }
    SurfaceManager* surfaces = SurfaceManager::Instance();
    SurfaceManager::CachedSurfaceEffect* effect = nullptr;
    // From the surface's pool, so the copies go back once played instead of piling up in the scene.
    if (HasFlag(_impactFlags, ImpactPlayFlags::PlayParticles) && surfaces &&
        surfaces->TryGetEffect(surface, SurfaceEffectType::Impact, effect)) {
        const glm::vec3 at =
            collision.contacts.empty() ? GetTransform().Position() : collision.contacts.front().point;
        // Only the visual part: Play would also sound the surface's audio a second time and leave
        // a decal. The quaternion takes w first, so this is no rotation.
        effect->PlayVisualEffect(at, glm::quat(1, 0, 0, 0));
    }
}

CAMPER_DEFINE_FIELDS(SurfaceImpactHandler)
