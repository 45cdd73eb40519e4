#include "foundation/Device/LowMemoryTracker.h"

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Services/DeviceInfo.h"

CAMPER_REGISTER_TYPE(LowMemoryTracker)

void LowMemoryTracker::OnCreate() {
    PersistentSingleton<LowMemoryTracker>::OnCreate();
    // A second copy is on its way out and must not answer the warning twice.
    if (_enabled) _lowMemoryToken = engine::DeviceInfo::LowMemory().Add([this] { CleanupMemory(); });
}

void LowMemoryTracker::OnDestroy() {
    if (_lowMemoryToken) engine::DeviceInfo::LowMemory().Remove(_lowMemoryToken);
    _lowMemoryToken = 0;
}

size_t LowMemoryTracker::CleanupMemory() {
    engine::Log::Warning("Cleaning up memory..");
    // Unloading is the whole answer: the game's objects are freed when they go, so there is nothing
    // left for a collector to do.
    return engine::Resources::UnloadUnusedAssets();
}
CAMPER_DEFINE_FIELDS(PersistentSingleton<LowMemoryTracker>)
