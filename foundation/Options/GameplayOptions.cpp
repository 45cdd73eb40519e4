/*
 * Registers the gameplay options type and creates its instance at start-up.
 */
#include "foundation/Options/GameplayOptions.h"

#include "engine/Content/StartupHooks.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(GameplayOptions)

CAMPER_STARTUP_HOOK(GameplayOptionsInit) {
    GameplayOptions::CreateInstance();
}
