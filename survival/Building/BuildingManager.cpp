/*
 * Registers the building settings type and has a startup hook call Init, which loads or creates
 * the shared instance.
 */
#include "survival/Building/BuildingManager.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(BuildingManager)

CAMPER_STARTUP_HOOK(BuildingManagerInit) {
    BuildingManager::Init();
}

void BuildingManager::Init() {
    LoadOrCreateInstance();
}

CAMPER_DEFINE_FIELDS(BuildingManager)
