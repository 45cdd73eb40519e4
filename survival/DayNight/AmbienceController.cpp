#include "survival/DayNight/AmbienceController.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(AmbienceController)

float AmbienceController::GetVolumeAtTime(float time, float start, float end) {
    if (time <= start) return 1.0f - time / start;
    if (time < end) return 0.0f;
    return (time - end) / start;
}

void AmbienceController::OnEnable() {
    ITimeManager& clock = _time.BindActive();
    // By handle: a clock that could not be reached at disable never calls a controller that is gone.
    _dayTimeToken = clock.DayTimeChanged.Add(this, &AmbienceController::UpdateVolume);
    // The clock's next advance puts them right.
    UpdateVolume(0.0f);
}

void AmbienceController::OnDisable() {
    // The clock subscribed to, not whichever is active now.
    if (ITimeManager* clock = _time.Get()) clock->DayTimeChanged.Remove(_dayTimeToken);
    _time.Reset();
    _dayTimeToken = 0;
}

void AmbienceController::UpdateVolume(float dayTime) {
    const float wrapped = dayTime - std::floor(dayTime);
    const float f = std::clamp(std::isfinite(wrapped) ? wrapped : 0.0f, 0.0f, 1.0f);
    if (engine::AudioSource* day = _dayAudioSrc.Get())
        day->SetVolume((1.0f - 2.0f * std::abs(f - 0.5f)) * _peakDayVolume);
    if (engine::AudioSource* night = _nightAudioSrc.Get())
        night->SetVolume(GetVolumeAtTime(dayTime, 0.25f, 0.75f) * _peakNightVolume);
}

CAMPER_DEFINE_FIELDS(AmbienceController)
