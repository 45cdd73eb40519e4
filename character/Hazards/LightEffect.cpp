/*
 * Drives a light from a fade weight, a pulse and noise. Play and Stop set the state to aim for,
 * and OnUpdate moves the weight towards it and has UpdateLight write the result. Enabling or
 * disabling the component switches the light with it, so a faded stop must stay enabled until the
 * weight is nearly dark.
 */
#include "character/Hazards/LightEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "engine/Math/Mathf.h"
#include "engine/Math/Noise.h"

CAMPER_REGISTER_TYPE(LightEffect)
CAMPER_DESIGNER_ACTION(LightEffect, "Play", [](LightEffect& effect) { effect.Play(true); })
CAMPER_DESIGNER_ACTION(LightEffect, "Stop", [](LightEffect& effect) { effect.Stop(true); })

void LightEffect::Play(bool fadeIn) {
    SetEnabled(true);
    _isOn = true;
    _pulseActive = true;
    _pulseTimer = 0.0f;
    // A fade starts from the present weight, so playing again during a fade-out brightens from
    // there.
    if (!fadeIn) _weight = 1.0f;
}

void LightEffect::Stop(bool fadeOut) {
    _isOn = false;
    _pulseActive = false;
    if (!fadeOut) SetEnabled(false);
}

void LightEffect::OnEnable() {
    if (engine::Light* light = _light.Get()) light->SetEnabled(true);
}

void LightEffect::OnDisable() {
    if (engine::Light* light = _light.Get()) light->SetEnabled(false);
}

void LightEffect::OnUpdate() {
    const float dt = engine::Time::DeltaTime();
    const float fade = _isOn ? _fadeInDuration : _fadeOutDuration;
    // A fade that is not a positive time switches at once: a zero fade in a paused frame would be 0 / 0.
    const float step = fade > 0.0f ? dt / fade : 1.0f;
    _weight = engine::Mathf::MoveTowards(_weight, _isOn ? 1.0f : 0.0f, step);
    UpdateLight(dt);
    // Only a fade towards dark ends the effect; a slow fade-in starts below the mark too.
    if (!_isOn && _weight < OFF_WEIGHT) SetEnabled(false);
}

void LightEffect::UpdateLight(float dt) {
    float intensity = _intensity;
    float range = _range;
    engine::Color color = _color;
    if (_pulse.Enabled && _pulseActive) {
        // Starts the sine at its lowest point: for a 2 second pulse, times 0, 1 and 2 give waves
        // -0.5, 0.5 and 1.5, so p runs 0, 1, 0 and looped pulses join without a jump.
        const float wave = 2.0f * _pulseTimer / std::max(_pulse.Duration, MIN_PULSE_DURATION) - 0.5f;
        const float p = (std::sin(std::numbers::pi_v<float> * wave) + 1.0f) * 0.5f;
        color = engine::Color::Lerp(color, _pulse.Color, std::clamp(_pulse.ColorWeight * p, 0.0f, 1.0f));
        intensity += intensity * p * _pulse.IntensityAmplitude;
        range += range * p * _pulse.RangeAmplitude;
        _pulseTimer += dt;
        if (_pulseTimer > _pulse.Duration) {
            _pulseTimer = 0.0f;
            // Clearing _isOn makes the next update begin the fade-out, which ends with the effect
            // disabled.
            if (_pulse.Mode == PlayMode::Once) _isOn = _pulseActive = false;
        }
    }
    if (_noise.Enabled) {
        const float n = engine::Noise::Perlin(engine::Time::GameTime() * _noise.Speed, 0.0f) * _noise.Intensity;
        // Taken from the base value, so the flicker adds to the pulse instead of being scaled by
        // it.
        intensity += _intensity * n;
        range += _range * n;
    }
    if (engine::Light* light = _light.Get()) {
        light->SetIntensity(_multiplier * _weight * intensity);
        light->SetRange(_multiplier * _weight * range);
        light->SetColor(color);
    }
}

CAMPER_DEFINE_FIELDS(LightEffect)
