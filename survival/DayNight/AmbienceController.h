#pragma once

#include "character/Character/ISceneBehaviour.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "survival/Vessik/World/BoundClock.h"

// Cross-fades two looping ambience sounds by the world clock: the day one peaks at noon, the night one
// is full at midnight and silent between 06:00 and 18:00.
class AmbienceController final : public SceneBehaviour {
    CAMPER_FIELDS(AmbienceController, SceneBehaviour, _dayAudioSrc, _peakDayVolume, _nightAudioSrc,
                  _peakNightVolume)

public:
    // 1 − time / start up to start, 0 until end, then (time − end) / start.
    static float GetVolumeAtTime(float time, float start, float end);

    void UpdateVolume(float dayTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::AudioSource> _dayAudioSrc;
    float _peakDayVolume = 0.7f;
    engine::Ref<engine::AudioSource> _nightAudioSrc;
    float _peakNightVolume = 0.7f;
    BoundClock _time;
    engine::EventToken _dayTimeToken = 0;
};
