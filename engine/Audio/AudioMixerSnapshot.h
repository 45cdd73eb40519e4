#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"

namespace engine {

class AudioMixer;

// A set of values for some of a mixer's exposed parameters, to move the mix to over time (a muffled
// mix for a loading fade, the normal mix for play).
class AudioMixerSnapshot final : public DataAsset {
public:
    struct ParameterValue {
        CAMPER_RECORD(ParameterValue, _parameter, _value)
        // The exposed parameter's name.
        std::string _parameter;
        // Its value in this snapshot, in decibels; 0 is the mix as designed.
        float _value = 0.0f;
    };

private:
    CAMPER_FIELDS(AudioMixerSnapshot, DataAsset, _audioMixer, _values)

public:
    // Null when content named no mixer, or an asset of another type.
    AudioMixer* Mixer() const;
    void SetMixer(AudioMixer* mixer);
    const std::vector<ParameterValue>& Values() const { return _values; }
    // Adds the parameter or changes its value.
    void SetValue(std::string_view parameter, float decibels);

    // Moves the mixer's parameters to this snapshot's values over `seconds`, at once for 0 or less.
    // Parameters the snapshot does not name keep their values. Without a mixer it warns and does nothing.
    void TransitionTo(float seconds);

private:
    // The mixer this snapshot belongs to, by resource path; a plain asset here since the mixer lists its
    // snapshots, and Mixer() checks the type.
    Ref<DataAsset> _audioMixer;
    // Only the parameters this snapshot changes; empty, so a new snapshot moves nothing.
    std::vector<ParameterValue> _values;
};

}  // namespace engine
