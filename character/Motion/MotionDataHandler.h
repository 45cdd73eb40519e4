#pragma once

#include <typeindex>
#include <unordered_map>
#include <vector>

#include "character/Motion/IMotionDataHandler.h"
#include "character/Motion/MotionDataRef.h"
#include "character/Motion/MotionProfile.h"
#include "engine/Core/Ref.h"

// The data handler beside a motion mixer. It applies its own profile when it starts, so every
// motion registered by then gets its first data.
class MotionDataHandler : public SceneBehaviour, public IMotionDataHandler {
    CAMPER_FIELDS(MotionDataHandler, engine::Behaviour, _profile)

public:
    struct BehaviourEntry {
        std::vector<MotionDataChangedDelegate> Callbacks;
        MotionDataRef<IMotionData> Override;
    };

    using IMotionDataHandler::GetData;
    using IMotionDataHandler::RegisterBehaviour;
    using IMotionDataHandler::SetDataOverride;
    using IMotionDataHandler::UnregisterBehaviour;

    void SetPreset(MotionProfile* profile) override;
    void SetStateType(MovementStateType state) override;
    void SetDataOverride(IMotionData* data, bool enable) override;

    IMotionData* GetData(std::type_index key) const override;
    void RegisterBehaviour(std::type_index key, const MotionDataChangedDelegate& callback) override;
    void UnregisterBehaviour(std::type_index key, const MotionDataChangedDelegate& callback) override;
    void SetDataOverride(std::type_index key, IMotionData* data) override;

    MotionProfile* Profile() const { return _profile.Get(); }
    MovementStateType StateType() const { return _stateType; }

    // The key a data object is found by: its class's registered data interface, else its class.
    static std::type_index DataKeyOf(const IMotionData& data);
    // Data class to data key, filled as the data classes register.
    static std::unordered_map<std::type_index, std::type_index>& DataInterfaceTypes();

protected:
    void OnStart() override;

private:
    void NotifyEntry(std::type_index key);
    void NotifyAllWithoutOverride();

    // The active profile; a wieldable may replace it while it is held.
    engine::Ref<MotionProfile> _profile;
    std::unordered_map<std::type_index, BehaviourEntry> _data;
    MovementStateType _stateType = MovementStateType::None;
};
