/*
 * Forwards a component's name, tag and transform to the object that owns it, so these calls need
 * _owner to be set.
 */
#include "engine/Core/Component.h"

#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

const std::string& Component::Name() const { return _owner->Name(); }
void Component::SetName(std::string name) { _owner->SetName(std::move(name)); }
const std::string& Component::Tag() const { return _owner->Tag(); }
bool Component::CompareTag(std::string_view tag) const { return _owner->CompareTag(tag); }

void Component::DestroyNow() {
    // GetTransform returns a reference, so an object must keep its Transform for as long as it
    // lives.
    if (this == &_owner->GetTransform()) {
        Log::Error("A Transform cannot be destroyed; destroy its object instead.", this);
        return;
    }
    _owner->DestroyComponentNow(this);
}

}  // namespace engine
