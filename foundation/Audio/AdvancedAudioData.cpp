/*
 * Picks a random take and jitters volume and pitch at each read. Nothing is cached, so code that
 * needs the same values twice must keep what it read.
 */
#include "foundation/Audio/AdvancedAudioData.h"

#include "foundation/Utilities/CollectionExtensions.h"
#include "foundation/Utilities/MathExtensions.h"

// Has no clips, so IsPlayable is false for it.
const AdvancedAudioData AdvancedAudioData::Default{};

AdvancedAudioData::AdvancedAudioData(std::vector<engine::Ref<engine::AudioClip>> clips, float volume,
                                     float volumeJitter, float pitch, float pitchJitter)
    : _volume(volume),
      _volumeJitter(volumeJitter),
      _pitch(pitch),
      _pitchJitter(pitchJitter),
      _clips(std::move(clips)) {}

engine::AudioClip* AdvancedAudioData::Clip() const {
    return CollectionExtensions::SelectRandom(_clips).Get();
}

float AdvancedAudioData::Volume() const {
    return MathExtensions::Jitter(_volume, _volumeJitter);
}

float AdvancedAudioData::Pitch() const {
    return MathExtensions::Jitter(_pitch, _pitchJitter);
}
