#include "foundation/Utility/destroyAfter.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"

CAMPER_REGISTER_TYPE(destroyAfter)

void destroyAfter::OnUpdate() {
    if (_destroying) return;
    timer += engine::Time::DeltaTime();
    // Not "not below": a time that is not a number must still end, as 0 does.
    if (!(timer < destroyTime)) {
        _destroying = true;
        engine::Object::Destroy(&GetSceneObject());
    }
}

CAMPER_DEFINE_FIELDS(destroyAfter)
