#pragma once

#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"

// A sound many users share as one asset (a door, a button). It never repeats its last take while it has
// another, and after a play it stays silent for a cooldown, so ten doors closing at once sound as one.
//
// Reading Volume is what starts the cooldown; Clip remembers its pick. Game time here is scaled time.
class AudioDataSO final : public engine::DataAsset {
    CAMPER_FIELDS(AudioDataSO, engine::DataAsset, _volume, _volumeJitter, _pitch, _pitchJitter, _cooldown,
                  _clips)

public:
    // Silent until the cooldown of the last play is over.
    bool IsPlayable() const;
    // A take other than the last one whenever there are two or more; null for none.
    engine::AudioClip* Clip();
    // The jittered volume, starting the cooldown; 0 (the cooldown left alone) while it runs.
    float Volume();
    float Pitch() const;
    // Plays a take at `position` through the audio manager, as a one-shot; nothing without a manager or a
    // take.
    void PlayAtPoint(const engine::Vector3& position);

    const std::vector<engine::Ref<engine::AudioClip>>& Clips() const { return _clips; }
    float Cooldown() const { return _cooldown; }

private:
    // 0 to 1; 1, the takes as recorded.
    float _volume = 1.0f;
    // Up to this much louder or quieter on each play; 0.1 is heard as variation, not as a change.
    float _volumeJitter = 0.1f;
    // Playback speed; 1, as recorded.
    float _pitch = 1.0f;
    // Up to this much higher or lower on each play; 0.05 stays short of sounding out of tune.
    float _pitchJitter = 0.05f;
    // Seconds of silence after a play; 0.15 merges a burst of requests into one sound.
    float _cooldown = 0.15f;
    // The takes, by resource path; empty until a designer adds them.
    std::vector<engine::Ref<engine::AudioClip>> _clips;

    // The state of the run, not content: the take picked last and the game time the cooldown ends.
    int _lastPlayedClip = 0;
    float _playTimer = -1.0f;
};
