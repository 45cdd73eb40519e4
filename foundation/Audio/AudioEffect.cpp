/*
 * Moves a fade weight towards 1 or 0 in each physics step and writes the resulting volume to the
 * source. Play and Stop choose the direction through _isOn, and the step does the fading. Enabling
 * and disabling the behaviour starts and stops the source with it.
 */
#include "foundation/Audio/AudioEffect.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "engine/Math/Mathf.h"
#include "engine/Math/Noise.h"

CAMPER_REGISTER_TYPE(AudioEffect)

namespace {
constexpr float SILENT_WEIGHT = 0.0001f;
}  // namespace

void AudioEffect::Play(bool fadeIn) {
    SetEnabled(true);
    _isOn = true;
    if (engine::AudioSource* source = _audioSource.Get()) source->Play();
    if (!fadeIn) _weight = 1.0f;
}

void AudioEffect::Stop(bool fadeOut) {
    _isOn = false;
    if (!fadeOut) SetEnabled(false);
}

void AudioEffect::OnEnable() {
    if (engine::AudioSource* source = _audioSource.Get()) {
        source->SetEnabled(true);
        source->Play();
    }
}

void AudioEffect::OnDisable() {
    if (engine::AudioSource* source = _audioSource.Get()) {
        source->Stop();
        source->SetEnabled(false);
    }
}

void AudioEffect::OnFixedUpdate() {
    const float target = _isOn ? 1.0f : 0.0f;
    const float fadeTime = _isOn ? _fadeInDuration : _fadeOutDuration;
    // A step of 0.02 s with a fade of 0.5 s moves the weight by 0.04, so a full fade takes 25
    // steps. A duration of 0 or less completes the fade in one step and avoids the division.
    const float step = fadeTime > 0.0f ? engine::Time::FixedDeltaTime() / fadeTime : 1.0f;
    _weight = engine::Mathf::MoveTowards(_weight, target, step);
    const float noise =
        _noise.Enabled
            ? engine::Noise::Perlin(engine::Time::GameTime() * _noise.Speed, 0.0f) * _noise.Intensity
            : 0.0f;
    if (engine::AudioSource* source = _audioSource.Get())
        source->SetVolume(_volume * (1.0f + noise) * _volumeMultiplier * _weight);
    // Only a fade towards silence ends the effect; a slow fade-in starts below the mark too.
    if (!_isOn && _weight < SILENT_WEIGHT) SetEnabled(false);
}

CAMPER_DEFINE_FIELDS(AudioEffect)
