/*
 * Keeps a list of callbacks and an optional override for each data key, and runs the callbacks
 * when the profile, the movement state or the override changes. A callback receives the handler,
 * not the data, and can query GetData for what now applies. Changes of profile or state skip
 * overridden keys, whose data they cannot alter. An entry lives only while it has callbacks, so a
 * motion must register before its key can be overridden.
 */
#include "character/Motion/MotionDataHandler.h"

#include <algorithm>

#include "engine/Content/Serialization.h"

CAMPER_REGISTER_TYPE(MotionDataHandler)

std::unordered_map<std::type_index, std::type_index>& MotionDataHandler::DataInterfaceTypes() {
    // Filled by static initialisers in the data classes' sources, whatever order those run in.
    static std::unordered_map<std::type_index, std::type_index> s_DataInterfaceTypes;
    return s_DataInterfaceTypes;
}

bool RegisterMotionDataKey(std::type_index dataClass, std::type_index key) {
    MotionDataHandler::DataInterfaceTypes().insert_or_assign(dataClass, key);
    return true;
}

std::type_index MotionDataHandler::DataKeyOf(const IMotionData& data) {
    // typeid of a reference yields the concrete class. An OffsetMotionData is thus found under
    // IOffsetMotionData, a NoiseMotionData under its own class.
    const std::type_index type(typeid(data));
    const auto& keys = DataInterfaceTypes();
    auto it = keys.find(type);
    return it == keys.end() ? type : it->second;
}

void MotionDataHandler::OnStart() { SetPreset(_profile.Get()); }

void MotionDataHandler::SetPreset(MotionProfile* profile) {
    if (profile) _profile = profile;
    NotifyAllWithoutOverride();
}

void MotionDataHandler::SetStateType(MovementStateType state) {
    // Stored before anyone is told, because GetData reads it when a callback asks.
    _stateType = state;
    NotifyAllWithoutOverride();
}

void MotionDataHandler::RegisterBehaviour(std::type_index key, const MotionDataChangedDelegate& callback) {
    // The first registration creates the entry. A callback registered twice is called twice and
    // has to be unregistered twice.
    _data[key].Callbacks.push_back(callback);
}

void MotionDataHandler::UnregisterBehaviour(std::type_index key, const MotionDataChangedDelegate& callback) {
    auto it = _data.find(key);
    if (it == _data.end()) return;
    auto& callbacks = it->second.Callbacks;
    auto found = std::find(callbacks.begin(), callbacks.end(), callback);
    if (found != callbacks.end()) callbacks.erase(found);
    // This destroys the list that `callbacks` refers to, so it has to come last.
    if (callbacks.empty()) _data.erase(it);
}

void MotionDataHandler::SetDataOverride(std::type_index key, IMotionData* data) {
    auto it = _data.find(key);
    if (it == _data.end()) return;
    // Clearing notifies as well, which lets the motions fall back to the profile's data.
    it->second.Override.Reset(data);
    NotifyEntry(key);
}

void MotionDataHandler::SetDataOverride(IMotionData* data, bool enable) {
    // Disabling clears whatever override the key holds, even one set from a different object.
    if (data) SetDataOverride(DataKeyOf(*data), enable ? data : nullptr);
}

IMotionData* MotionDataHandler::GetData(std::type_index key) const {
    auto it = _data.find(key);
    // An override whose asset was destroyed reads as none, so the lookup goes on to the profile.
    if (it != _data.end() && it->second.Override) return it->second.Override.Get();
    const MotionProfile* profile = _profile.Get();
    if (!profile) return nullptr;
    // If the profile lists nothing for Jump, for example, a jumping character gets the data listed
    // for None.
    if (IMotionData* data = profile->GetData(key, _stateType)) return data;
    return profile->GetData(key, MovementStateType::None);
}

void MotionDataHandler::NotifyEntry(std::type_index key) {
    // A callback may unregister itself or others, so the entry is looked up again for every call.
    for (size_t i = 0;; ++i) {
        auto it = _data.find(key);
        if (it == _data.end() || i >= it->second.Callbacks.size()) return;
        // A copy, because the callback may change the list or erase the entry while it runs.
        const MotionDataChangedDelegate callback = it->second.Callbacks[i];
        callback(*this, false);
    }
}

void MotionDataHandler::NotifyAllWithoutOverride() {
    // Callbacks may add or remove entries; the keys are taken first.
    std::vector<std::type_index> keys;
    keys.reserve(_data.size());
    for (const auto& [key, entry] : _data)
        if (!entry.Override) keys.push_back(key);
    for (std::type_index key : keys) {
        // An earlier callback may have removed this entry or overridden it; setting the override
        // has already notified the key.
        auto it = _data.find(key);
        if (it != _data.end() && !it->second.Override) NotifyEntry(key);
    }
}

CAMPER_DEFINE_FIELDS(MotionDataHandler)
