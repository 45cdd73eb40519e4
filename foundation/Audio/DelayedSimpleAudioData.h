#pragma once

#include "engine/Audio/AudioClip.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"

// One clip at one volume after a delay: a sound timed to a moment of an animation.
struct DelayedSimpleAudioData {
    CAMPER_RECORD(DelayedSimpleAudioData, Volume, Delay, Clip)

    static const DelayedSimpleAudioData Default;

    bool IsPlayable() const { return Volume > 0.01f; }

    // 0 to 1; 1, the clip as recorded.
    float Volume = 1.0f;
    // Seconds from the request to the sound; 0, at once, until a designer times it.
    float Delay = 0.0f;
    // By resource path; none plays silence.
    engine::Ref<engine::AudioClip> Clip;
};

inline const DelayedSimpleAudioData DelayedSimpleAudioData::Default{};
