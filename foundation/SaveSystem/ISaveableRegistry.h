#pragma once

class SaveableObject;

// Where saveable objects announce themselves (the level manager, which saves them), so that a
// saveable needs nothing of the manager and the manager alone knows the saveables.
class ISaveableRegistry {
public:
    virtual ~ISaveableRegistry() = default;
    virtual void RegisterSaveable(SaveableObject& saveable) = 0;
    virtual void UnregisterSaveable(SaveableObject& saveable) = 0;

    // The registry of the current runtime; null without one.
    static ISaveableRegistry* Current();

protected:
    // The registry makes itself current, and clears itself before it goes.
    static void SetCurrent(ISaveableRegistry* registry);
    static void ClearCurrent(const ISaveableRegistry& registry);
};
