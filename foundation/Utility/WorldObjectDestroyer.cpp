/*
 * Passes a given object on to the engine's destruction; null is accepted and does nothing.
 */
#include "foundation/Utility/WorldObjectDestroyer.h"

#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"

CAMPER_REGISTER_TYPE(WorldObjectDestroyer)

void WorldObjectDestroyer::DestroyWorldObject(engine::SceneObject* object) {
    if (object) engine::Object::Destroy(object);
}
