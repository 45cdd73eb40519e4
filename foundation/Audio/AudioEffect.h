#pragma once

#include "engine/Audio/AudioSource.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"

// A looping ambient source that fades in and out (a campfire's crackle, a generator's hum) and can
// wobble its volume with noise. It fades in every physics step and disables itself once faded out; an
// effect that starts enabled fades in from silence.
class AudioEffect final : public engine::Behaviour {
public:
    struct NoiseSettings {
        CAMPER_RECORD(NoiseSettings, Enabled, Intensity, Speed)
        // Off: a steady level, until a designer wants the sound to breathe.
        bool Enabled = false;
        // How far the volume swings, as a fraction of itself; 0 until a designer sets it.
        float Intensity = 0.0f;
        // How fast it swings, in noise units per second of game time; 0 until a designer sets it.
        float Speed = 0.0f;
    };

private:
    CAMPER_FIELDS(AudioEffect, engine::Behaviour, _audioSource, _volume, _fadeInDuration, _fadeOutDuration,
                  _noise, _isOn, _weight)

public:
    engine::AudioSource* GetAudioSource() const { return _audioSource.Get(); }
    void SetAudioSource(engine::AudioSource* source) { _audioSource = source; }
    float VolumeMultiplier() const { return _volumeMultiplier; }
    void SetVolumeMultiplier(float multiplier) { _volumeMultiplier = multiplier; }
    bool IsOn() const { return _isOn; }
    // The fade level, 0 to 1.
    float Weight() const { return _weight; }

    // Enables the effect and starts its source again; without a fade the volume is full at once.
    void Play(bool fadeIn = true);
    // With a fade the effect disables itself once silent; without one it is disabled (and silent) at once.
    void Stop(bool fadeOut = true);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;

private:
    // The looping source it drives, in the same file.
    engine::Ref<engine::AudioSource> _audioSource;
    // 0 to 1 at full fade; 0 in code so nothing sounds until a designer gives it a level.
    float _volume = 0.0f;
    // Seconds from silence to full; 0.5, a gentle start that still answers promptly.
    float _fadeInDuration = 0.5f;
    // Seconds from full to silence; 0.5, like the fade-in.
    float _fadeOutDuration = 0.5f;
    // The wobble of the volume.
    NoiseSettings _noise;
    // Whether it heads for full or for silence; on, so a placed effect plays.
    bool _isOn = true;
    // The fade level it starts at, 0 to 1; 0, so an effect fades in rather than popping on.
    float _weight = 0.0f;

    float _volumeMultiplier = 1.0f;
};
