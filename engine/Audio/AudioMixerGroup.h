#pragma once

#include <string>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"

namespace engine {

class AudioMixer;

// One bus of a mixer that sources play into. A group's loudness is its own attenuation plus the values
// of the exposed parameters that drive it (a player's volume, a snapshot's fade), and it passes through
// its parent on the way to the master.
class AudioMixerGroup final : public DataAsset {
    CAMPER_FIELDS(AudioMixerGroup, DataAsset, _audioMixer, _parent, _volume, _volumeParameters)

public:
    // Null when content named no mixer, or an asset of another type.
    AudioMixer* Mixer() const;
    void SetMixer(AudioMixer* mixer);
    AudioMixerGroup* Parent() const { return _parent.Get(); }
    void SetParent(AudioMixerGroup* parent) { _parent = parent; }
    float Volume() const { return _volume; }
    void SetVolume(float decibels) { _volume = decibels; }
    const std::vector<std::string>& VolumeParameters() const { return _volumeParameters; }
    void AddVolumeParameter(std::string name) { _volumeParameters.push_back(std::move(name)); }

    // This group's own level in decibels: its attenuation plus its parameters' current values.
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
    // Exposed parameters (in decibels) added to the attenuation; none for a group nobody turns up or down.
    std::vector<std::string> _volumeParameters;
};

}  // namespace engine
