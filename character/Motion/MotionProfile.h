#pragma once

#include <typeindex>
#include <unordered_map>
#include <vector>

#include "character/Motion/MotionData.h"
#include "character/Movement/MovementStateType.h"
#include "engine/Core/Ref.h"

// The motion data of each movement state, as a designer groups it; data a profile lacks comes from
// its base profile.
class MotionProfile final : public engine::DataAsset {
    CAMPER_FIELDS(MotionProfile, engine::DataAsset, _baseProfile, _motionData)

public:
    struct StateData {
        MovementStateType State = MovementStateType::None;
        // At most one data object per data key.
        std::vector<engine::Ref<MotionData>> Data;

        CAMPER_RECORD(StateData, State, Data)
    };

    // Base profiles are walked at most this deep, so a profile that names itself as its own base,
    // directly or round a loop, ends the walk instead of the game.
    static constexpr int MAX_BASE_DEPTH = 16;

    template <class T>
    T* GetData(MovementStateType state) const {
        return dynamic_cast<T*>(GetData(std::type_index(typeid(T)), state));
    }
    // This profile's data of the key for the state, else its base profiles'; null when none has it.
    IMotionData* GetData(std::type_index key, MovementStateType state) const;

    MotionProfile* BaseProfile() const { return _baseProfile.Get(); }
    void SetBaseProfile(MotionProfile* profile) { _baseProfile = profile; }
    void SetMotionData(std::vector<StateData> data);

private:
    // This profile's own data, without the base profiles.
    IMotionData* GetOwnData(std::type_index key, MovementStateType state) const;
    void CreateDataCache() const;

    // Consulted for data this profile lacks.
    engine::Ref<MotionProfile> _baseProfile;
    std::vector<StateData> _motionData;

    // By movement state value: data key to data. Built on the first lookup.
    mutable std::vector<std::unordered_map<std::type_index, engine::Ref<MotionData>>> _states;
    mutable bool _cacheBuilt = false;
};
