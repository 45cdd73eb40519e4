/*
 * Keeps mixer parameters by name in one process-wide map, storing each value as it is sent.
 */
#include "foundation/Options/MixerParameterStore.h"

MixerParameterStore& MixerParameterStore::Shared() {
    static MixerParameterStore store;
    return store;
}

void MixerParameterStore::SetFloat(std::string_view name, float value) {
    // The map's std::less<> lets a string_view be looked up directly; only a new name costs a
    // string.
    const auto it = _values.find(name);
    if (it != _values.end())
        it->second = value;
    else
        _values.emplace(std::string(name), value);
}

std::optional<float> MixerParameterStore::GetFloat(std::string_view name) const {
    const auto it = _values.find(name);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}
