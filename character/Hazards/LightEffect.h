#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Color.h"
#include "engine/Rendering/Light.h"
#include "foundation/Audio/AudioEffect.h"

// A light that fades in and out, pulses and flickers: fires, explosions, campfires, lamps and muzzle
// flashes drive their light through it. It writes the light's intensity, range and colour every frame
// while enabled and disables itself once faded out.
class LightEffect final : public engine::Behaviour {
public:
    enum class PlayMode : uint8_t { Once = 0, Loop = 1 };

    struct PulseSettings {
        CAMPER_RECORD(PulseSettings, Enabled, Mode, Duration, Color, IntensityAmplitude, RangeAmplitude,
                      ColorWeight)
        // Off: a steady light until a designer wants it to throb.
        bool Enabled = false;
        // Once fades the light out after one pulse (a flash); Loop keeps pulsing.
        PlayMode Mode = PlayMode::Once;
        // Seconds of one pulse; below 0.001 the wave uses 0.001 and restarts every frame.
        float Duration = 0.0f;
        engine::Color Color{0.0f, 0.0f, 0.0f, 0.0f};
        // Shares of the base intensity and range added at the top of the pulse.
        float IntensityAmplitude = 0.0f;
        float RangeAmplitude = 0.0f;
        // How far the colour moves towards the pulse colour at the top, 0 to 1.
        float ColorWeight = 0.0f;
    };

    // The same flicker a looping sound's volume has.
    using NoiseSettings = AudioEffect::NoiseSettings;

private:
    CAMPER_FIELDS(LightEffect, engine::Behaviour, _light, _intensity, _range, _color, _fadeInDuration,
                  _fadeOutDuration, _pulse, _noise)

public:
    static constexpr float MIN_PULSE_DURATION = 0.001f;
    static constexpr float OFF_WEIGHT = 0.0001f;

    engine::Light* Light() const { return _light.Get(); }
    void SetLight(engine::Light* light) { _light = light; }
    float Multiplier() const { return _multiplier; }
    void SetMultiplier(float multiplier) { _multiplier = multiplier; }
    bool IsOn() const { return _isOn; }
    // The fade level, 0 to 1.
    float Weight() const { return _weight; }

    // Enables the effect and restarts its pulse; without a fade it is at full weight at once.
    void Play(bool fadeIn = true);
    // With a fade it disables itself once dark; without one at once.
    void Stop(bool fadeOut = true);

    void SetIntensity(float intensity) { _intensity = intensity; }
    void SetRange(float range) { _range = range; }
    void SetFadeDurations(float fadeIn, float fadeOut) { _fadeInDuration = fadeIn, _fadeOutDuration = fadeOut; }
    void SetPulse(const PulseSettings& pulse) { _pulse = pulse; }
    void SetNoise(const NoiseSettings& noise) { _noise = noise; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void UpdateLight(float deltaTime);

    // The light it drives, in the same file.
    engine::Ref<engine::Light> _light;
    // The light's intensity and range (metres) at full weight; 1 and 1, a small glow until set.
    float _intensity = 1.0f;
    float _range = 1.0f;
    // A warm yellow, the colour of flame.
    engine::Color _color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    // Seconds from dark to full; 0.5, a flame catching.
    float _fadeInDuration = 0.5f;
    // Seconds from full to dark; 0.1, a light going out nearly at once. 0 switches at once.
    float _fadeOutDuration = 0.1f;
    PulseSettings _pulse;
    NoiseSettings _noise;

    bool _isOn = true;
    bool _pulseActive = true;
    float _multiplier = 1.0f;
    float _pulseTimer = 0.0f;
    float _weight = 0.0f;
};
