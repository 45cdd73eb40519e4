#include "foundation/Options/AudioOptions.h"

#include "engine/Content/StartupHooks.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(AudioOptions)

// The audio service follows the volumes itself.
CAMPER_STARTUP_HOOK(AudioOptionsInit) { AudioOptions::CreateInstance(); }
