/*
 * Turns a group's attenuation and parameters into decibels, and the chain of groups above it into
 * one linear gain. No level is cached here, so a parameter moved by a script or a transition is
 * heard at the next call.
 */
#include "engine/Audio/AudioMixerGroup.h"

#include <cmath>

#include "engine/Audio/AudioMixer.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(AudioMixerGroup)

namespace {
// Parents named in a circle by mistake must not hang the mixer.
constexpr int MAX_GROUP_DEPTH = 32;
constexpr float SILENCE_DB = -80.0f;
}  // namespace

AudioMixer* AudioMixerGroup::Mixer() const {
    return dynamic_cast<AudioMixer*>(_audioMixer.Get());
}

void AudioMixerGroup::SetMixer(AudioMixer* mixer) {
    _audioMixer = mixer;
}

float AudioMixerGroup::Decibels() const {
    float decibels = _volume;
    if (_volumeParameters.empty()) return decibels;
    if (const AudioMixer* mixer = Mixer())
        for (const std::string& parameter : _volumeParameters) {
            float value = 0.0f;
            // A parameter for which GetFloat returns false adds nothing.
            if (mixer->GetFloat(parameter, value)) decibels += value;
        }
    return decibels;
}

// Levels add within a group and gains multiply along the chain: -20 dB under a parent at -20 dB
// gives 0.1 * 0.1 = 0.01.
float AudioMixerGroup::AudibleGain() const {
    float gain = 1.0f;
    int depth = 0;
    for (const AudioMixerGroup* group = this; group && depth < MAX_GROUP_DEPTH;
         group = group->Parent(), ++depth)
        gain *= DecibelsToGain(group->Decibels());
    return gain;
}

float AudioMixerGroup::DecibelsToGain(float decibels) {
    // Written as a negated test so that NaN gives silence too.
    if (!(decibels > SILENCE_DB)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::AudioMixerGroup)
