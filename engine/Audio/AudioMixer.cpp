/*
 * Looks up a mixer's groups and snapshots, and moves its exposed parameters towards a snapshot's
 * values over time. _parameters holds the starting values; _state, matched to it by index, holds
 * the live value and an optional override that hides it. TransitionToSnapshot records where each
 * parameter starts and ends, then repeated Advance calls blend between the two. _state is filled
 * on demand, so EnsureState has to run before it is indexed.
 */
#include "engine/Audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Audio/AudioSystem.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace engine {

CAMPER_REGISTER_TYPE(AudioMixer)

AudioMixerGroup* AudioMixer::MasterGroup() const {
    return _groups.empty() ? nullptr : _groups.front().Get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : _groups)
        if (group && group->Name() == name) return group.Get();
    return nullptr;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& snapshot : _snapshots)
        if (snapshot && snapshot->Name() == name) return snapshot.Get();
    return nullptr;
}

void AudioMixer::EnsureState() const {
    // Appends only the missing entries, so live values and overrides survive a later AddParameter:
    // with two states and three parameters, only index 2 is created.
    while (_state.size() < _parameters.size()) {
        ParameterState state;
        state.value = _parameters[_state.size()]._value;
        _state.push_back(state);
    }
}

int AudioMixer::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i]._name == name) return static_cast<int>(i);
    return -1;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const int index = IndexOf(name);
    if (index < 0) return false;
    EnsureState();
    _state[index].override = decibels;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    const int index = IndexOf(name);
    if (index < 0) return false;
    EnsureState();
    const ParameterState& state = _state[index];
    decibels = state.override ? *state.override : state.value;
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    float value = 0.0f;
    if (!GetFloat(name, value)) return std::nullopt;
    return value;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) return false;
    EnsureState();
    // The value underneath kept following snapshots while it was hidden, so GetFloat now returns
    // wherever they have brought it.
    _state[index].override.reset();
    return true;
}

void AudioMixer::TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds) {
    if (snapshot.Mixer() != this) {
        Log::Warning(
            fmt::format("The snapshot '{}' belongs to another mixer than '{}'.", snapshot.Name(), Name()),
            this);
        return;
    }
    EnsureState();
    // Starting from the present value lets a transition begun during another continue without a
    // jump; a parameter the new snapshot does not name stops where it is.
    for (ParameterState& state : _state) {
        state.from = state.value;
        state.to = state.value;
        state.moving = false;
    }
    for (const auto& value : snapshot.Values()) {
        const int index = IndexOf(value._parameter);
        if (index < 0) {
            Log::Warning(fmt::format("The snapshot '{}' sets '{}', which the mixer '{}' does not expose.",
                                     snapshot.Name(), value._parameter, Name()),
                         this);
            continue;
        }
        _state[index].to = value._value;
        _state[index].moving = true;
    }
    _currentSnapshot = const_cast<AudioMixerSnapshot*>(&snapshot);
    // Zero, negative, NaN and infinite times apply the targets at once, which also keeps a zero
    // duration out of the division in Advance.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        for (ParameterState& state : _state)
            if (state.moving) {
                state.value = state.to;
                state.moving = false;
            }
        _transitionDuration = 0.0f;
        _transitionLeft = 0.0f;
        return;
    }
    _transitionDuration = seconds;
    _transitionLeft = seconds;
    if (Runtime::TryCurrent()) AudioSystem::Current().TrackTransition(*this);
}

void AudioMixer::Advance(float seconds) {
    if (!IsTransitioning() || !(seconds > 0.0f)) return;
    _transitionLeft = std::max(0.0f, _transitionLeft - seconds);
    // With a duration of 2 seconds and 0.5 left, t is 0.75, so a move from -20 to 0 stands at -5.
    const float t = 1.0f - _transitionLeft / _transitionDuration;
    for (ParameterState& state : _state) {
        if (!state.moving) continue;
        // The last step assigns the target itself, so no rounding error remains at the end.
        state.value = _transitionLeft > 0.0f ? state.from + (state.to - state.from) * t : state.to;
        if (_transitionLeft <= 0.0f) state.moving = false;
    }
}

void AudioMixer::AddParameter(std::string name, float decibels) {
    const int index = IndexOf(name);
    if (index >= 0) {
        _parameters[index]._value = decibels;
        EnsureState();
        // Only the value underneath changes; an override set through SetFloat stays in force.
        _state[index].value = decibels;
        return;
    }
    _parameters.push_back({std::move(name), decibels});
    EnsureState();
}

// The first group added to an empty mixer becomes its master, since MasterGroup returns the front
// entry. Adding a group twice keeps one entry.
void AudioMixer::AddGroup(AudioMixerGroup& group) {
    if (std::find(_groups.begin(), _groups.end(), Ref<AudioMixerGroup>(&group)) == _groups.end())
        _groups.emplace_back(&group);
    group.SetMixer(this);
}

void AudioMixer::AddSnapshot(AudioMixerSnapshot& snapshot) {
    if (std::find(_snapshots.begin(), _snapshots.end(), Ref<AudioMixerSnapshot>(&snapshot)) ==
        _snapshots.end())
        _snapshots.emplace_back(&snapshot);
    snapshot.SetMixer(this);
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::AudioMixer)
