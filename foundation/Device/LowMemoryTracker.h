#pragma once

#include "engine/Core/Event.h"
#include "foundation/Singletons/PersistentSingleton.h"

// Answers the system's low-memory warning by unloading every cached asset nothing holds a handle to.
class LowMemoryTracker final : public PersistentSingleton<LowMemoryTracker> {
public:
    // Returns how many assets went.
    size_t CleanupMemory();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::EventToken _lowMemoryToken = 0;
};
