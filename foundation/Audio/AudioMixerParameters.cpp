/*
 * Forwards named parameter reads and writes to the held mixer, fetching its pointer afresh on each
 * call.
 */
#include "foundation/Audio/AudioMixerParameters.h"

void AudioMixerParameters::SetFloat(std::string_view name, float value) {
    if (engine::AudioMixer* mixer = _mixer.Get()) mixer->SetFloat(name, value);
}

std::optional<float> AudioMixerParameters::GetFloat(std::string_view name) const {
    const engine::AudioMixer* mixer = _mixer.Get();
    return mixer ? mixer->GetFloat(name) : std::nullopt;
}
