#pragma once

#include "engine/Audio/AudioClip.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"

// One clip at one volume, as a feature's settings hold it.
struct SimpleAudioData {
    CAMPER_RECORD(SimpleAudioData, Volume, Clip)

    static const SimpleAudioData Default;

    // Louder than a whisper: anything at 0.01 or below is not worth playing.
    bool IsPlayable() const { return Volume > 0.01f; }

    // 0 to 1; 1, the clip as recorded.
    float Volume = 1.0f;
    // By resource path; none until a designer picks one, which plays silence.
    engine::Ref<engine::AudioClip> Clip;
};

inline const SimpleAudioData SimpleAudioData::Default{};
