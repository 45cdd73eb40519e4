/*
 * Runs a routine from start that waits out the delay, then deactivates the object on a low-spec
 * device.
 */
#include "foundation/Device/LowSpecObject.h"

#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "foundation/Device/LowSpecDetector.h"

CAMPER_REGISTER_TYPE(LowSpecObject)

void LowSpecObject::OnStart() { StartRoutine(HideWhenLowSpec()); }

engine::Routine LowSpecObject::HideWhenLowSpec() {
    co_await engine::Seconds(HIDE_DELAY);
    // Asking here also runs the detection if nothing has yet.
    if (LowSpecDetector::IsLowSpec()) GetSceneObject().SetActive(false);
}

void LowSpecObject::Activate() {
    if (!LowSpecDetector::IsLowSpec()) GetSceneObject().SetActive(true);
}
