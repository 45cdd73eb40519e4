#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio/AudioMixerGroup.h"
#include "engine/Audio/AudioMixerSnapshot.h"
#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"

namespace engine {

// Which clock a mixer's snapshot transitions follow.
enum class AudioMixerUpdateMode : int32_t { Normal = 0, UnscaledTime = 1 };

// The mix as content: its groups, its exposed float parameters (in decibels) and its snapshots.
//
// Each parameter has a value that snapshots move; SetFloat overrides it until ClearFloat hands it back.
// A running transition moves every parameter the target snapshot names from where it stands, linearly
// in decibels, and the audio system advances it once a frame.
class AudioMixer final : public DataAsset {
public:
    struct ExposedParameter {
        CAMPER_RECORD(ExposedParameter, _name, _value)
        // The name scripts set it by ("MasterVolume").
        std::string _name;
        // Its starting value in decibels; 0 is the mix as designed.
        float _value = 0.0f;
    };

private:
    CAMPER_FIELDS(AudioMixer, DataAsset, _groups, _parameters, _snapshots, _updateMode)

public:
    // The first group is the master.
    const std::vector<Ref<AudioMixerGroup>>& Groups() const { return _groups; }
    AudioMixerGroup* MasterGroup() const;
    // By asset name; null for none.
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<Ref<AudioMixerSnapshot>>& Snapshots() const { return _snapshots; }
    AudioMixerSnapshot* FindSnapshot(std::string_view name) const;
    const std::vector<ExposedParameter>& ExposedParameters() const { return _parameters; }
    AudioMixerUpdateMode UpdateMode() const { return _updateMode; }
    void SetUpdateMode(AudioMixerUpdateMode mode) { _updateMode = mode; }

    // False, changing nothing, for a name the mixer does not expose.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;
    std::optional<float> GetFloat(std::string_view name) const;
    // Ends SetFloat's override: the parameter follows the snapshots again. False for an unknown name.
    bool ClearFloat(std::string_view name);

    // What TransitionTo of a snapshot does; a snapshot of another mixer is refused with a warning.
    void TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds);
    // The snapshot transitioned to last; null before the first transition.
    AudioMixerSnapshot* CurrentSnapshot() const { return _currentSnapshot.Get(); }
    bool IsTransitioning() const { return _transitionLeft > 0.0f; }
    // Moves a running transition on by `seconds` of the mixer's clock.
    void Advance(float seconds);

    // For mixers built in code: each adds or changes one entry and leaves the rest alone.
    void AddParameter(std::string name, float decibels);
    void AddGroup(AudioMixerGroup& group);
    void AddSnapshot(AudioMixerSnapshot& snapshot);

private:
    struct ParameterState {
        // Where the snapshots have it.
        float value = 0.0f;
        std::optional<float> override;
        float from = 0.0f;
        float to = 0.0f;
        bool moving = false;
    };
    // Content fills the parameter list after construction, so the live values are made on first use.
    void EnsureState() const;
    int IndexOf(std::string_view name) const;

    // Every group of the mix, master first; each names this mixer as its own.
    std::vector<Ref<AudioMixerGroup>> _groups;
    // The values scripts may set by name; the audio options drive five of them.
    std::vector<ExposedParameter> _parameters;
    // The snapshots of this mix; the first is where a new mix stands.
    std::vector<Ref<AudioMixerSnapshot>> _snapshots;
    // Unscaled by default: a loading fade or a pause menu moves the mix while game time stands still.
    AudioMixerUpdateMode _updateMode = AudioMixerUpdateMode::UnscaledTime;

    mutable std::vector<ParameterState> _state;
    Ref<AudioMixerSnapshot> _currentSnapshot;
    float _transitionDuration = 0.0f;
    float _transitionLeft = 0.0f;
};

}  // namespace engine
