/*
 * Turns the clock's day time into sun and moon light, fog and ambient colours, and renders the
 * reflection probe again when the hour changes. Enabling binds a clock, subscribes to its two
 * events and applies the current time at once; disabling removes both handlers from that same
 * clock. Each light and the probe may be unset, and is then skipped.
 */
#include "survival/DayNight/DayNightCycleController.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Math/Quat.h"
#include "engine/Rendering/RenderSettings.h"
#include "foundation/Utilities/DravonUtils.h"

CAMPER_REGISTER_TYPE(DayNightCycleController)

namespace {

// The path's pitch: at the horizon at 0.25 and 0.75, overhead at noon.
float PathAngle(float dayTime) {
    // 0.25 gives 0 degrees, 0.5 gives 90 and 0.75 gives 180. Day time 0 gives -90 and 1 gives 270,
    // the same direction, so the path does not jump at midnight.
    return std::min(dayTime, 1.0f) * 360.0f - 90.0f;
}

void ApplyCycle(engine::Light& light, const LightCycleSettings& cycle, float dayTime) {
    // The curve gives the shape over the day and Intensity scales it: 0.5 on the curve with an
    // Intensity of 2 sets 1.
    light.SetIntensity(cycle.IntensityCurve.Evaluate(dayTime) * cycle.Intensity);
    light.SetColor(cycle.Color.Evaluate(dayTime));
}

}  // namespace

void DayNightCycleController::OnCreate() {
    Initialize();
}

void DayNightCycleController::Initialize() {
    // Later calls do nothing, so the probe's mode is chosen once.
    if (_isInitialized) return;
    _isInitialized = true;
    engine::RenderSettings::SetSun(_light.SunLight.Get());
    if (engine::ReflectionProbe* probe = _reflection.ReflectionProbe.Get()) {
        probe->SetTimeSlicingMode(DravonUtils::IsPlayMode()
                                      ? engine::ReflectionProbeTimeSlicingMode::IndividualFaces
                                      : engine::ReflectionProbeTimeSlicingMode::AllFacesAtOnce);
        probe->RenderProbe();
    }
}

void DayNightCycleController::OnEnable() {
    ITimeManager& clock = _time.BindActive();
    // By handle: a clock that could not be reached at disable never calls a controller that is gone.
    _dayTimeToken = clock.DayTimeChanged.Add(this, &DayNightCycleController::UpdateCycle);
    _hourToken = clock.HourChanged.Add(this, &DayNightCycleController::OnHourChanged);
    // The events only report later changes, so the present time is applied here. The probe comes
    // after it, to capture the updated lights and colours.
    UpdateCycle(clock.DayTime());
    UpdateReflection();
}

void DayNightCycleController::OnDisable() {
    if (ITimeManager* clock = _time.Get()) {
        clock->DayTimeChanged.Remove(_dayTimeToken);
        clock->HourChanged.Remove(_hourToken);
    }
    // Reset only after the removals, which need the bound clock.
    _time.Reset();
    _dayTimeToken = _hourToken = 0;
}

void DayNightCycleController::UpdateCycle(float dayTime) {
    UpdateSun(dayTime);
    UpdateMoon(dayTime);
    UpdateAmbient(dayTime);
}

void DayNightCycleController::UpdateSun(float dayTime) {
    engine::Light* sun = _light.SunLight.Get();
    if (!sun) return;
    // Unlike the moon, the sun is still coloured and turned while it is switched off.
    sun->SetEnabled(IsSunlightVisible(dayTime));
    ApplyCycle(*sun, _light.SunLightCycle, dayTime);
    sun->GetTransform().SetRotation(engine::Quat::Euler(PathAngle(dayTime), _light.LightsTilt, 0.0f));
}

void DayNightCycleController::UpdateMoon(float dayTime) {
    engine::Light* moon = _light.MoonLight.Get();
    if (!moon) return;
    const bool visible = IsMoonlightVisible(dayTime);
    moon->SetEnabled(visible);
    // While the sun is up too, only the sun casts shadows.
    moon->SetShadows(IsSunlightVisible(dayTime) ? engine::LightShadows::None : engine::LightShadows::Soft);
    // A hidden moon keeps its old light and angle; the call that shows it again also refreshes
    // both.
    if (!visible) return;
    ApplyCycle(*moon, _light.MoonLightCycle, dayTime);
    // Five degrees short of opposite the sun: at midnight -90 - 175 = -265, the same as 95, so it
    // stands almost overhead.
    moon->GetTransform().SetRotation(
        engine::Quat::Euler(PathAngle(dayTime) - 175.0f, _light.LightsTilt, 0.0f));
}

void DayNightCycleController::UpdateAmbient(float dayTime) {
    engine::RenderSettings::SetFogColor(_ambient.FogColor.Evaluate(dayTime));
    engine::RenderSettings::SetAmbientSkyColor(_ambient.AmbientSkyLight.Evaluate(dayTime));
    engine::RenderSettings::SetAmbientEquatorColor(_ambient.AmbientEquatorLight.Evaluate(dayTime));
    engine::RenderSettings::SetAmbientGroundColor(_ambient.AmbientGroundLight.Evaluate(dayTime));
}

// The arguments are not used: one event means one render, and reflections stay as they are between
// hours.
void DayNightCycleController::OnHourChanged(int32_t, int32_t) {
    UpdateReflection();
}

void DayNightCycleController::UpdateReflection() {
    if (engine::ReflectionProbe* probe = _reflection.ReflectionProbe.Get()) probe->RenderProbe();
}

CAMPER_DEFINE_FIELDS(DayNightCycleController)
