/*
 * Both methods pass the parent straight to SetParent; the second argument decides whether the
 * world position is kept.
 */
#include "foundation/Utilities/ParentChanger.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(ParentChanger)

void ParentChanger::ChangeParentResetPosition(engine::Transform* parent) { GetTransform().SetParent(parent, false); }

void ParentChanger::ChangeParentWorldPositionStays(engine::Transform* parent) {
    GetTransform().SetParent(parent, true);
}
