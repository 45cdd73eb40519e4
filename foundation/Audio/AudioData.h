#pragma once

#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"

// A few takes of one sound (steps, hits) at a volume that varies a little, so repeats do not sound
// mechanical. Every read of Clip and Volume draws anew.
class AudioData {
public:
    CAMPER_RECORD(AudioData, _volume, _volumeJitter, _clips)

    static const AudioData Default;

    AudioData() = default;
    AudioData(std::vector<engine::Ref<engine::AudioClip>> clips, float volume, float volumeJitter);

    // Audible and with at least one clip.
    bool IsPlayable() const;
    // A random take; null when there are none.
    engine::AudioClip* Clip() const;
    // The volume plus a random offset within the jitter.
    float Volume() const;
    const std::vector<engine::Ref<engine::AudioClip>>& Clips() const { return _clips; }

private:
    // 0 to 1; 1, the takes as recorded.
    float _volume = 1.0f;
    // Up to this much louder or quieter on each play; 0.1 is heard as natural variation, not as a change.
    float _volumeJitter = 0.1f;
    // The takes, by resource path; empty until a designer adds them.
    std::vector<engine::Ref<engine::AudioClip>> _clips;
};
