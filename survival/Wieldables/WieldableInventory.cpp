/*
 * Keeps the hands in step with the selected slot of a holster container. The start builds a map
 * from item id to wieldable item, out of objects under the controller's parent and configured
 * moldpieces. SelectAtIndex then watches the chosen slot, and both a new selection and a change in
 * that slot end in EquipWieldable, which takes the old wieldable off the controller's stack and
 * requests the one for the item. Death clears the selection and respawn returns to the previous
 * one.
 */
#include "survival/Wieldables/WieldableInventory.h"

#include <algorithm>

#include "character/Damage/DamageArgs.h"
#include "character/Damage/IHealthManager.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "foundation/Utilities/DravonExtensions.h"
#include "survival/Inventory/IInventory.h"
#include "survival/Inventory/IItemContainer.h"
#include "survival/Inventory/InventoryUtility.h"
#include "survival/Wieldables/IWieldable.h"
#include "survival/Wieldables/IWieldableControllerCC.h"
#include "survival/Wieldables/WieldableItem.h"

CAMPER_REGISTER_TYPE(WieldableInventory)
CAMPER_REGISTER_TYPE_AS(WieldableInventory::SaveData, "WieldableInventory.SaveData")

WieldableInventory::WieldableInventory() = default;
WieldableInventory::~WieldableInventory() = default;

void WieldableInventory::AddWieldableMoldpiece(engine::Template* moldpiece) {
    _wieldableMoldpieces.emplace_back(moldpiece);
}

void WieldableInventory::OnBehaviourStart(ICharacter& character) {
    _controller = &IWieldableControllerCC::Of(character);
    if (!_holster)
        if (IInventory* inventory = character.Inventory())
            _holster = InventoryUtility::GetContainerWithName(*inventory, _holsterContainer);

    // Collected in full before any is cached, since AddToCache registers wieldables and that can
    // reparent them, changing the child list being walked.
    std::vector<WieldableItem*> candidates;
    // Objects already under the parent come before the moldpieces, so when both carry the same
    // item id the existing object is kept.
    if (engine::Transform* parent = _controller->WieldableParent()) {
        engine::SceneObject& parentObject = parent->GetSceneObject();
        for (size_t i = 0; i < parentObject.ChildCount(); ++i)
            candidates.push_back(parentObject.ChildAt(i)->GetComponent<WieldableItem>());
    }
    for (const auto& moldpiece : _wieldableMoldpieces) {
        engine::SceneObject* root = moldpiece ? moldpiece->Root() : nullptr;
        candidates.push_back(root ? root->GetComponent<WieldableItem>() : nullptr);
    }
    _wieldableItems.reserve(candidates.size());
    for (WieldableItem* candidate : candidates) AddToCache(candidate);
    _wieldableMoldpieces.clear();
    _wieldableMoldpieces.shrink_to_fit();

    if (IHealthManager* health = character.HealthManager()) {
        _respawnToken = health->Respawn.Add(this, &WieldableInventory::OnRespawn);
        _deathToken = health->Death.Add(this, &WieldableInventory::OnDeath);
    }
    // A selection loaded from a save slot is taken up again as it was, without an event.
    SelectAtIndex(_selectedIndex == -1 ? _startingSlotIndex : _selectedIndex);
}

void WieldableInventory::OnBehaviourDestroy(ICharacter& character) {
    StopWatchingSlot();
    if (IHealthManager* health = character.HealthManager()) {
        health->Respawn.Remove(_respawnToken);
        health->Death.Remove(_deathToken);
    }
}

void WieldableInventory::AddToCache(WieldableItem* candidate) {
    // Id 0 stands for no item, and lookups by TryGetWieldableWithId refuse it too.
    const int32_t id = candidate ? candidate->ReferencedItem().Id() : 0;
    if (!candidate || !candidate->Wieldable() || id == 0) {
        engine::Log::Warning(INVALID_WARNING, candidate);
        return;
    }
    if (_wieldableItems.contains(id)) {
        engine::Log::Warning(DUPLICATE_WARNING, candidate);
        return;
    }
    _wieldableItems.emplace(id, candidate);
    // An object already in the scene is registered now, because the controller refuses to equip
    // what it does not know. A moldpiece waits in the map until TryGetWieldableWithId first needs
    // it.
    if (!DravonExtensions::IsMoldpiece(*candidate)) _controller->RegisterWieldable(candidate->Wieldable());
}

// Gives an instance that can be equipped. The first request for a moldpiece has the controller
// make a copy, which replaces the moldpiece in the map, so later requests get that same copy. If
// no copy can be made, the map is unchanged and the result is null.
WieldableItem* WieldableInventory::TryGetWieldableWithId(int32_t id) {
    if (id == 0) return nullptr;
    auto it = _wieldableItems.find(id);
    if (it == _wieldableItems.end()) return nullptr;
    WieldableItem* cached = it->second.Get();
    if (!cached) return nullptr;
    if (!DravonExtensions::IsMoldpiece(*cached)) return cached;
    IWieldableControllerCC* controller = _controller.Get();
    IWieldable* instance = controller ? controller->RegisterWieldable(cached->Wieldable()) : nullptr;
    engine::SceneObject* object = instance ? instance->WieldableObject() : nullptr;
    WieldableItem* made = object ? object->GetComponent<WieldableItem>() : nullptr;
    if (!made) return nullptr;
    it->second = made;
    return made;
}

// A plain lookup that creates nothing, so the result may belong to a moldpiece.
// GetWieldableInstanceWithId is the one that makes an instance.
IWieldable* WieldableInventory::GetWieldableWithId(int32_t itemId) {
    auto it = _wieldableItems.find(itemId);
    WieldableItem* cached = it == _wieldableItems.end() ? nullptr : it->second.Get();
    return cached ? cached->Wieldable() : nullptr;
}

IWieldable* WieldableInventory::GetWieldableInstanceWithId(int32_t itemId) {
    WieldableItem* item = TryGetWieldableWithId(itemId);
    return item ? item->Wieldable() : nullptr;
}

ItemSlot* WieldableInventory::SelectedSlot() const {
    // Index -1 means nothing is selected. The upper bound matters for a loaded index that does not
    // fit the holster.
    if (!_holster || _selectedIndex < 0 || _selectedIndex >= _holster->Capacity()) return nullptr;
    return &(*_holster)[_selectedIndex];
}

void WieldableInventory::SelectAtIndex(int index) {
    if (!_holster) return;
    // With a capacity of 8, index 12 becomes 7 and -5 becomes -1; with a capacity of 0 everything
    // becomes -1.
    index = std::clamp(index, -1, _holster->Capacity() - 1);

    // Selecting the same slot again normally does nothing. If the controller holds something else
    // by now, the slot's wieldable is requested again, without an event.
    if (index == _selectedIndex && _equippedWieldable) {
        IWieldableControllerCC* controller = _controller.Get();
        if (controller && controller->ActiveWieldable() != _equippedWieldable.Get()) {
            ItemSlot* slot = SelectedSlot();
            EquipWieldable(slot ? slot->Item() : nullptr, 1.0f);
        }
        return;
    }

    // The watch moves before the event is raised, so a listener that changes the new slot's item
    // is already noticed.
    WatchSlot(index);
    if (index != _selectedIndex) {
        // Kept for OnRespawn, which selects this index again.
        _previousIndex = _selectedIndex;
        _selectedIndex = index;
        SelectedIndexChanged.Raise(index);
    }
    ItemSlot* slot = SelectedSlot();
    EquipWieldable(slot ? slot->Item() : nullptr, 1.0f);
}

void WieldableInventory::WatchSlot(int index) {
    StopWatchingSlot();
    if (!_holster || index < 0 || index >= _holster->Capacity()) return;
    ItemSlot& slot = (*_holster)[index];
    _watchedSlot = std::make_unique<ItemSlot::Handle>(slot);
    _watchToken = slot.ItemChanged.Add(this, &WieldableInventory::OnSelectedSlotChanged);
}

void WieldableInventory::StopWatchingSlot() {
    // The token belongs to the slot it was added to, so it is removed there and not from the
    // currently selected slot. The handle shows whether that slot still exists.
    if (_watchedSlot)
        if (ItemSlot* slot = _watchedSlot->Get()) slot->ItemChanged.Remove(_watchToken);
    _watchedSlot.reset();
    _watchToken = 0;
}

void WieldableInventory::OnSelectedSlotChanged(const ItemSlotCallbackArgs& args) {
    // A property change leaves the wieldable in the hands; other changes holster it and equip for
    // the slot's present item at the drop speed.
    if (args.Type == ItemSlot::CallbackType::PropertyChanged || !args.Slot) return;
    EquipWieldable(args.Slot->Item(), _dropHolsterSpeed);
}

void WieldableInventory::EquipWieldable(const std::shared_ptr<IItem>& item, float holsterSpeed) {
    IWieldableControllerCC* controller = _controller.Get();
    if (!controller) return;
    // With A held and B wanted, the controller's stack goes from base, A to base and then to base,
    // B. The switch started by the first edit finds B on top once A is down.
    if (IWieldable* equipped = _equippedWieldable.Get())
        controller->TryHolsterWieldable(equipped, holsterSpeed);
    // Cleared before the lookup, so an empty slot or an item without a wieldable leaves nothing
    // marked as equipped.
    _equippedWieldable = nullptr;
    WieldableItem* found = item ? TryGetWieldableWithId(item->Id()) : nullptr;
    if (!found) return;
    _equippedWieldable = found->Wieldable();
    // The callback runs later, when the wieldable item may be gone, so it is held by handle. The
    // item is captured as a shared pointer and stays alive until then.
    controller->TryEquipWieldable(found->Wieldable(), holsterSpeed,
                                  [binder = engine::Ref<WieldableItem>(found), item] {
                                      if (WieldableItem* alive = binder.Get()) alive->SetItem(item);
                                  });
}

void WieldableInventory::DropWieldable(bool forceDrop) {
    IWieldableControllerCC* controller = _controller.Get();
    if (_selectedIndex == -1 || !controller) return;
    // An unforced drop is refused while the controller is switching; a drop on death goes ahead.
    if (!forceDrop && controller->State() != WieldableControllerState::None) return;
    ItemSlot* slot = SelectedSlot();
    if (!slot || !slot->HasItem()) return;
    auto it = _wieldableItems.find(slot->Item()->Id());
    WieldableItem* cached = it == _wieldableItems.end() ? nullptr : it->second.Get();
    // Only an item whose wieldable is the active one is dropped; otherwise it stays in its slot.
    if (!cached || cached->Wieldable() != controller->ActiveWieldable()) return;
    // Put away first, so a change reported by the slot when the item leaves finds nothing equipped
    // to holster.
    EquipWieldable(nullptr, _dropHolsterSpeed);
    ICharacter* character = Character();
    if (IInventory* inventory = character ? character->Inventory() : nullptr)
        inventory->DropItem(*slot, _dropDelay);
}

void WieldableInventory::OnDeath(const DamageArgs&) {
    // The drop must come first, because it needs the selected slot. Deselecting then stores the
    // old index: after a death with slot 2 selected, the respawn selects 2 again.
    if (_dropOnDeath) DropWieldable(true);
    SelectAtIndex(-1);
}

void WieldableInventory::OnRespawn() {
    SelectAtIndex(_previousIndex);
}

std::unique_ptr<engine::SaveRecord> WieldableInventory::SaveMembers() {
    auto data = std::make_unique<SaveData>();
    data->SelectedIndex = _selectedIndex;
    data->PreviousIndex = _previousIndex;
    return data;
}

void WieldableInventory::LoadMembers(const engine::SaveRecord& record) {
    // A record of another type leaves both indices as they are. Nothing is equipped here;
    // OnBehaviourStart selects from the loaded index.
    if (const auto* data = dynamic_cast<const SaveData*>(&record)) {
        _selectedIndex = data->SelectedIndex;
        _previousIndex = data->PreviousIndex;
    }
}

CAMPER_DEFINE_FIELDS(WieldableInventory)
CAMPER_DEFINE_FIELDS(WieldableInventory::SaveData)
