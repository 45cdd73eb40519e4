/*
 * Gives out a randomised take, volume and pitch for a sound shared by many users. The cooldown
 * lives in _playTimer, which Volume moves forward and IsPlayable only compares with game time.
 */
#include "foundation/Audio/AudioDataSO.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Utilities/CollectionExtensions.h"
#include "foundation/Utilities/MathExtensions.h"

CAMPER_REGISTER_TYPE(AudioDataSO)

bool AudioDataSO::IsPlayable() const {
    return _playTimer < engine::Time::GameTime();
}

engine::AudioClip* AudioDataSO::Clip() {
    return CollectionExtensions::SelectRandomExcludeLast(_clips, _lastPlayedClip).Get();
}

float AudioDataSO::Volume() {
    const float now = engine::Time::GameTime();
    // With a cooldown of 0.15, a read at 10.0 moves the timer to 10.15; a second read at 10.1 gets
    // 0 and does not prolong the wait.
    if (!(_playTimer < now)) return 0.0f;
    _playTimer = now + _cooldown;
    return MathExtensions::Jitter(_volume, _volumeJitter);
}

float AudioDataSO::Pitch() const {
    return MathExtensions::Jitter(_pitch, _pitchJitter);
}

void AudioDataSO::PlayAtPoint(const engine::Vector3& position) {
    AudioManager* manager = AudioManager::Instance();
    engine::AudioClip* clip = Clip();
    if (manager && clip) manager->PlayClipAtPoint(clip, position, Volume(), Pitch());
}

CAMPER_DEFINE_FIELDS(AudioDataSO)
