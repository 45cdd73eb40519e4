#include "foundation/Options/AudioOptions.h"

#include "engine/Content/StartupHooks.h"
#include "engine/Content/TypeRegistry.h"
#include "foundation/Options/MixerParameterStore.h"
#include "foundation/Options/MixerVolumes.h"

CAMPER_REGISTER_TYPE(AudioOptions)

// Until the audio service binds its own mixer, the volumes go to the stand-in parameter store.
CAMPER_STARTUP_HOOK(AudioOptionsInit) {
    AudioOptions::CreateInstance();
    MixerVolumes::Bind(*AudioOptions::Instance(), MixerParameterStore::Shared());
}
