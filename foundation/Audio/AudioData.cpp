/*
 * Picks a random clip and jitters the volume at each read.
 */
#include "foundation/Audio/AudioData.h"

#include "foundation/Utilities/CollectionExtensions.h"
#include "foundation/Utilities/MathExtensions.h"

const AudioData AudioData::Default{};

AudioData::AudioData(std::vector<engine::Ref<engine::AudioClip>> clips, float volume, float volumeJitter)
    : _volume(volume), _volumeJitter(volumeJitter), _clips(std::move(clips)) {}

bool AudioData::IsPlayable() const {
    // Tests the base volume, not a jittered one: 0.01 with a jitter of 0.1 is still unplayable.
    return _volume > 0.01f && !_clips.empty();
}

engine::AudioClip* AudioData::Clip() const {
    return CollectionExtensions::SelectRandom(_clips).Get();
}

float AudioData::Volume() const {
    return MathExtensions::Jitter(_volume, _volumeJitter);
}
