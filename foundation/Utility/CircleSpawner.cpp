/*
 * Runs one routine from start that drops dead references from `slot` once per frame, so its size
 * follows the number of objects still standing.
 */
#include "foundation/Utility/CircleSpawner.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(CircleSpawner)

void CircleSpawner::OnStart() { StartRoutine(ForgetDestroyed()); }

engine::Routine CircleSpawner::ForgetDestroyed() {
    // Read once, when the routine begins: setting the flag later does not end a loop already
    // running.
    if (stopAfterInitial) co_return;
    for (;;) {
        std::erase_if(slot, [](const engine::Ref<engine::SceneObject>& object) { return !object; });
        co_await engine::NextFrame();
    }
}

CAMPER_DEFINE_FIELDS(CircleSpawner)
