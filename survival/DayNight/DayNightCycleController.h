#pragma once

#include "character/Character/ISceneBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Math/AnimationCurve.h"
#include "engine/Math/Gradient.h"
#include "engine/Rendering/Light.h"
#include "engine/Rendering/ReflectionProbe.h"
#include "survival/Vessik/World/BoundClock.h"

// One light's look over the day: colour and intensity by the day time (0 midnight, 0.5 noon).
struct LightCycleSettings {
    CAMPER_RECORD(LightCycleSettings, Color, Intensity, IntensityCurve)
    engine::Gradient Color;
    float Intensity = 1.0f;
    engine::AnimationCurve IntensityCurve{{0.0f, 1.0f}, {1.0f, 1.0f}};
};

struct LightSettings {
    CAMPER_RECORD(LightSettings, SunLight, MoonLight, LightsTilt, SunLightCycle, MoonLightCycle)
    engine::Ref<engine::Light> SunLight;
    engine::Ref<engine::Light> MoonLight;
    // Degrees of yaw of both lights' path across the sky.
    float LightsTilt = -35.0f;
    LightCycleSettings SunLightCycle;
    LightCycleSettings MoonLightCycle;
};

// Fog and ambient colours by the day time.
struct AmbientSettings {
    CAMPER_RECORD(AmbientSettings, FogColor, AmbientSkyLight, AmbientEquatorLight, AmbientGroundLight)
    engine::Gradient FogColor;
    engine::Gradient AmbientSkyLight;
    engine::Gradient AmbientEquatorLight;
    engine::Gradient AmbientGroundLight;
};

struct ReflectionSettings {
    CAMPER_RECORD(ReflectionSettings, ReflectionProbe)
    engine::Ref<engine::ReflectionProbe> ReflectionProbe;
};

// Turns a sun and a moon around the sky by the world clock, sets their intensity and colour and the
// scene's fog and ambient colours, and captures the reflection probe again every game hour.
class DayNightCycleController final : public SceneBehaviour {
    CAMPER_FIELDS(DayNightCycleController, SceneBehaviour, _light, _ambient, _reflection)

public:
    static bool IsSunlightVisible(float dayTime) { return dayTime > 0.215f && dayTime < 0.765f; }
    static bool IsMoonlightVisible(float dayTime) { return dayTime < 0.25f || dayTime > 0.75f; }

    void UpdateCycle(float dayTime);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateSun(float dayTime);
    void UpdateMoon(float dayTime);
    void UpdateAmbient(float dayTime);
    void UpdateReflection();
    void OnHourChanged(int32_t totalHours, int32_t change);
    void Initialize();

    LightSettings _light;
    AmbientSettings _ambient;
    ReflectionSettings _reflection;
    bool _isInitialized = false;
    BoundClock _time;
    engine::EventToken _dayTimeToken = 0;
    engine::EventToken _hourToken = 0;
};
