/*
 * Plays one configured sound on the first collision after each enable, at the first contact point.
 */
#include "foundation/Surfaces/CustomSurfaceImpactHandler.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Physics/Collision.h"
#include "foundation/Audio/AudioManager.h"

CAMPER_REGISTER_TYPE(CustomSurfaceImpactHandler)

void CustomSurfaceImpactHandler::OnCollisionEnter(const engine::Collision& collision) {
    if (_hasCollided) return;
    AudioDataSO* audio = _impactAudio.Get();
    AudioManager* manager = AudioManager::Instance();
    // Returns before the flag is set, so a hit without audio or manager does not use up the one
    // sound.
    if (!audio || !manager) return;
    engine::AudioClip* clip = audio->Clip();
    const glm::vec3 at = collision.contacts.empty() ? GetTransform().Position() : collision.contacts.front().point;
    const float volume = audio->Volume();
    // An asset volume of 0.8 with a multiplier of 0.5 plays at 0.4.
    manager->PlayClipAtPoint(clip, at, volume * _volumeMultiplier, audio->Pitch());
    _hasCollided = true;
}

CAMPER_DEFINE_FIELDS(CustomSurfaceImpactHandler)
