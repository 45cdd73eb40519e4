/*
 * Stores the target values of a snapshot and passes a transition on to its mixer. The snapshot
 * keeps no progress of its own; the mixer does the moving.
 */
#include "engine/Audio/AudioMixerSnapshot.h"

#include "engine/Audio/AudioMixer.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"

namespace engine {

CAMPER_REGISTER_TYPE(AudioMixerSnapshot)

AudioMixer* AudioMixerSnapshot::Mixer() const {
    return dynamic_cast<AudioMixer*>(_audioMixer.Get());
}

void AudioMixerSnapshot::SetMixer(AudioMixer* mixer) {
    _audioMixer = mixer;
}

void AudioMixerSnapshot::SetValue(std::string_view parameter, float decibels) {
    // Searching first keeps one entry per parameter when values are set through here; a name not
    // found goes to the end of the list.
    for (ParameterValue& value : _values)
        if (value._parameter == parameter) {
            value._value = decibels;
            return;
        }
    _values.push_back({std::string(parameter), decibels});
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
    AudioMixer* mixer = Mixer();
    if (!mixer) {
        Log::Warning("This audio mixer snapshot belongs to no mixer; it cannot be transitioned to.", this);
        return;
    }
    mixer->TransitionToSnapshot(*this, seconds);
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::AudioMixerSnapshot)
