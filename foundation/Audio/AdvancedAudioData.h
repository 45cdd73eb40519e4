#pragma once

#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"

// A few takes of one sound whose volume and pitch both vary a little: hurt sounds, heartbeats, tools.
// Every read of Clip, Volume and Pitch draws anew.
class AdvancedAudioData {
public:
    CAMPER_RECORD(AdvancedAudioData, _volume, _volumeJitter, _pitch, _pitchJitter, _clips)

    static const AdvancedAudioData Default;

    AdvancedAudioData() = default;
    AdvancedAudioData(std::vector<engine::Ref<engine::AudioClip>> clips, float volume, float volumeJitter,
                      float pitch, float pitchJitter);

    bool IsPlayable() const { return _volume > 0.01f && !_clips.empty(); }
    // A random take; null when there are none.
    engine::AudioClip* Clip() const;
    float Volume() const;
    float Pitch() const;
    const std::vector<engine::Ref<engine::AudioClip>>& Clips() const { return _clips; }

private:
    // 0 to 1; 1, the takes as recorded.
    float _volume = 1.0f;
    // Up to this much louder or quieter on each play; 0.1 is heard as variation, not as a change.
    float _volumeJitter = 0.1f;
    // Playback speed; 1, as recorded.
    float _pitch = 1.0f;
    // Up to this much higher or lower on each play; 0.05 stays short of sounding out of tune.
    float _pitchJitter = 0.05f;
    // The takes, by resource path; empty until a designer adds them.
    std::vector<engine::Ref<engine::AudioClip>> _clips;
};
