#pragma once

#include <string>

#include "engine/Content/DataAsset.h"
#include "engine/Content/Serialization.h"
#include "engine/Core/Ref.h"

namespace engine {

class AudioMixer;

// One bus of a mixer that sources play into. A group's loudness is its own attenuation plus the value
// of the exposed parameter that drives it, and it passes through its parent on the way to the master.
class AudioMixerGroup final : public DataAsset {
    CAMPER_FIELDS(AudioMixerGroup, DataAsset, _audioMixer, _parent, _volume, _volumeParameter)

public:
    // Null when content named no mixer, or an asset of another type.
    AudioMixer* Mixer() const;
    void SetMixer(AudioMixer* mixer);
    AudioMixerGroup* Parent() const { return _parent.Get(); }
    void SetParent(AudioMixerGroup* parent) { _parent = parent; }
    float Volume() const { return _volume; }
    void SetVolume(float decibels) { _volume = decibels; }
    const std::string& VolumeParameter() const { return _volumeParameter; }
    void SetVolumeParameter(std::string name) { _volumeParameter = std::move(name); }

    // This group's own level in decibels: its attenuation plus its parameter's current value.
    float Decibels() const;
    // The linear gain from this group through its parents to the master, each level as 10^(dB / 20).
    float AudibleGain() const;

    // 10^(dB / 20); -80 dB and below count as silence.
    static float DecibelsToGain(float decibels);

private:
    // The mixer whose exposed parameters this group reads, by resource path. Held as a plain asset because
    // the mixer's own file lists its groups; Mixer() checks the type.
    Ref<DataAsset> _audioMixer;
    // The group this one feeds; none for the master.
    Ref<AudioMixerGroup> _parent;
    // Fixed attenuation in decibels; 0, so a group passes its sound on unchanged until mixed.
    float _volume = 0.0f;
    // The exposed parameter (in decibels) added to the attenuation; empty for a group nobody turns up or down.
    std::string _volumeParameter;
};

}  // namespace engine
