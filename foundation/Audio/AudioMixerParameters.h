#pragma once

#include <optional>
#include <string_view>

#include "engine/Audio/AudioMixer.h"
#include "engine/Core/Ref.h"
#include "foundation/Options/IMixerParameters.h"

// The audio manager's mixer as the audio options see it: exposed parameters by name, in decibels.
// Without a mixer (a manager made without content) it keeps nothing and reads nothing.
class AudioMixerParameters final : public IMixerParameters {
public:
    AudioMixerParameters() = default;
    explicit AudioMixerParameters(engine::AudioMixer* mixer) : _mixer(mixer) {}

    engine::AudioMixer* Mixer() const { return _mixer.Get(); }
    void SetMixer(engine::AudioMixer* mixer) { _mixer = mixer; }

    // A name the mixer does not expose changes nothing.
    void SetFloat(std::string_view name, float value) override;
    // Nullopt without a mixer or for a name it does not expose.
    std::optional<float> GetFloat(std::string_view name) const override;

private:
    engine::Ref<engine::AudioMixer> _mixer;
};
