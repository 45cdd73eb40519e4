/*
 * Subscribes a part to the item holder found on its object or above it and passes each item change
 * to the virtual OnItemChanged until the part is destroyed.
 */
#include "survival/Wieldables/WieldableItemBehaviour.h"

#include "engine/Core/ComponentType.h"
#include "engine/Core/Log.h"
#include "survival/Wieldables/IWieldableItem.h"

void WieldableItemBehaviour::OnCreate() {
    _wieldableItem = GetSceneObject().GetComponentInParent<IWieldableItem>(true);
    if (!_wieldableItem) {
        engine::Log::Error(
            "No wieldable item found for " + engine::ComponentType::Demangle(typeid(*this).name()) + "!",
            &GetSceneObject());
        return;
    }
    _token = _wieldableItem->AttachedItemChanged.Add(
        [this](const std::shared_ptr<IItem>& item) { OnItemChanged(item); });
}

void WieldableItemBehaviour::OnDestroy() {
    // The handler captures this, so it must not outlive the part.
    if (_wieldableItem) _wieldableItem->AttachedItemChanged.Remove(_token);
    _wieldableItem = nullptr;
}
