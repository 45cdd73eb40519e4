/*
 * Finds the motion data for a data key in a movement state, asking the profile itself first and
 * then its chain of base profiles. A table indexed by state value is built from the designer's
 * list on the first lookup and kept until the list is replaced.
 */
#include "character/Motion/MotionProfile.h"

#include <algorithm>

#include "character/Motion/MotionDataHandler.h"
#include "character/Movement/MovementStateTypeUtils.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"

CAMPER_REGISTER_TYPE(MotionProfile)

void MotionProfile::SetMotionData(std::vector<StateData> data) {
    _motionData = std::move(data);
    // Clearing alone would not do: an empty table still marked as built would send each lookup
    // straight to the base profiles.
    _states.clear();
    _cacheBuilt = false;
}

IMotionData* MotionProfile::GetData(std::type_index key, MovementStateType state) const {
    const MotionProfile* profile = this;
    // Depth 0 is this profile, so with a limit of 16 at most 17 profiles are asked. A nearer
    // profile hides data of the same key and state further along the chain.
    for (int depth = 0; profile && depth <= MAX_BASE_DEPTH; ++depth) {
        if (IMotionData* data = profile->GetOwnData(key, state)) return data;
        profile = profile->_baseProfile.Get();
    }
    return nullptr;
}

IMotionData* MotionProfile::GetOwnData(std::type_index key, MovementStateType state) const {
    if (!_cacheBuilt) CreateDataCache();
    const int index = MovementStateTypeUtils::GetValue(state);
    // The table ends at the highest state that has an entry. With data for states 1 and 4 it holds
    // five maps: state 6 stops here, while state 2 finds an empty map.
    if (index < 0 || index >= static_cast<int>(_states.size())) return nullptr;
    const auto& byKey = _states[index];
    auto it = byKey.find(key);
    return it == byKey.end() ? nullptr : it->second.Get();
}

void MotionProfile::CreateDataCache() const {
    // Set before the work, so a build that stops early is not repeated, with its error logged
    // again, on the next lookup.
    _cacheBuilt = true;
    const std::string where = ResourcePath().empty() ? std::string("a motion profile") : ResourcePath();
    // States outside the enumeration are refused here: the cache is sized by the highest state, and a
    // file could name any number.
    int highest = 0;
    for (const StateData& entry : _motionData)
        if (MovementStateTypeUtils::IsDefined(entry.State))
            highest = std::max(highest, MovementStateTypeUtils::GetValue(entry.State));
    _states.assign(static_cast<size_t>(highest) + 1, {});

    for (const StateData& entry : _motionData) {
        if (!MovementStateTypeUtils::IsDefined(entry.State)) {
            engine::Log::Error(where + ": no movement state " +
                                   std::to_string(MovementStateTypeUtils::GetValue(entry.State)) +
                                   "; its motion data is left out",
                               this);
            continue;
        }
        std::unordered_map<std::type_index, engine::Ref<MotionData>> byKey;
        byKey.reserve(entry.Data.size());
        for (const engine::Ref<MotionData>& data : entry.Data) {
            // An empty slot ends the build: this state and the later ones keep no data of their own.
            if (!data) {
                engine::Log::Error(MovementStateTypeUtils::Name(entry.State), this);
                return;
            }
            const std::type_index key = MotionDataHandler::DataKeyOf(*data);
            if (!byKey.try_emplace(key, data).second)
                engine::Log::Warning(where + ": state " + MovementStateTypeUtils::Name(entry.State) +
                                         " holds a second " + engine::TypeRegistry::NameOf(*data) +
                                         " of the same kind; the first one is used",
                                     this);
        }
        // A later entry for the same state replaces the earlier map whole; the two are not merged.
        _states[MovementStateTypeUtils::GetValue(entry.State)] = std::move(byKey);
    }
}

CAMPER_DEFINE_FIELDS(MotionProfile)
