#pragma once

#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"

// A few takes of one sound after a delay, the volume varying a little. Every read of Clip and Volume
// draws anew.
class DelayedAudioData {
public:
    CAMPER_RECORD(DelayedAudioData, _volume, _volumeJitter, _delay, _clips)

    static const DelayedAudioData Default;

    bool IsPlayable() const { return _volume > 0.01f && !_clips.empty(); }
    // A random take; null when there are none.
    engine::AudioClip* Clip() const;
    float Volume() const;
    float Delay() const { return _delay; }
    const std::vector<engine::Ref<engine::AudioClip>>& Clips() const { return _clips; }

private:
    // 0 to 1; 1, the takes as recorded.
    float _volume = 1.0f;
    // Up to this much louder or quieter on each play; 0.1 is heard as variation, not as a change.
    float _volumeJitter = 0.1f;
    // Seconds from the request to the sound; 0, at once, until a designer times it.
    float _delay = 0.0f;
    // The takes, by resource path; none until a designer adds them.
    std::vector<engine::Ref<engine::AudioClip>> _clips;
};
