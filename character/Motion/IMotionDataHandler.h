#pragma once

#include <typeindex>

#include "character/Character/ISceneBehaviour.h"
#include "character/Motion/IMotionData.h"
#include "character/Motion/MotionDataChangedDelegate.h"
#include "character/Movement/MovementStateType.h"

class MotionProfile;

// Holds the active motion profile and the movement state, and tells the motions registered for a
// data key when the data that applies to them may have changed. An override of a key wins over the
// profile until it is cleared.
class IMotionDataHandler : public virtual ISceneBehaviour {
public:
    // None keeps the current profile; either way every entry without an override is told.
    virtual void SetPreset(MotionProfile* profile) = 0;
    virtual void SetStateType(MovementStateType state) = 0;

    // Registration tells nobody: a motion gets its first data at the next notification.
    template <class T>
    void RegisterBehaviour(const MotionDataChangedDelegate& callback) {
        RegisterBehaviour(std::type_index(typeid(T)), callback);
    }
    // The last callback of a key takes the key's override with it.
    template <class T>
    void UnregisterBehaviour(const MotionDataChangedDelegate& callback) {
        UnregisterBehaviour(std::type_index(typeid(T)), callback);
    }
    // Nothing happens for a key nobody registered; null clears the override.
    template <class T>
    void SetDataOverride(T* data) {
        SetDataOverride(std::type_index(typeid(T)), static_cast<IMotionData*>(data));
    }
    // Keyed by the data's own data key; enable false clears the override.
    virtual void SetDataOverride(IMotionData* data, bool enable) = 0;

    template <class T>
    T* GetData() const {
        return dynamic_cast<T*>(GetData(std::type_index(typeid(T))));
    }
    template <class T>
    bool TryGetData(T*& data) const {
        data = GetData<T>();
        return data != nullptr;
    }

    // The key's override, else the profile's data for the current state, else for state None.
    virtual IMotionData* GetData(std::type_index key) const = 0;
    virtual void RegisterBehaviour(std::type_index key, const MotionDataChangedDelegate& callback) = 0;
    virtual void UnregisterBehaviour(std::type_index key, const MotionDataChangedDelegate& callback) = 0;
    virtual void SetDataOverride(std::type_index key, IMotionData* data) = 0;
};
