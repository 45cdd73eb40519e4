/*
 * Registers the input options as a type and creates their instance at start-up.
 */
#include "foundation/Options/InputOptions.h"

#include "engine/Content/StartupHooks.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(InputOptions)

CAMPER_STARTUP_HOOK(InputOptionsInit) {
    InputOptions::CreateInstance();
}
