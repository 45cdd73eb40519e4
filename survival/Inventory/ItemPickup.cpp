/*
 * Carries a pickup from start to removal: it subscribes to its interactable on creation, makes a
 * default item at the start, offers the item on use and destroys its object once the item is taken
 * whole. Starting and loading both go through LinkWithItem, which stores the item and fills the
 * prompt, so an item loaded before the start keeps the start from making another. Derived pickups
 * change single steps through the virtual methods for starting, linking, using and taking whole.
 */
#include "survival/Inventory/ItemPickup.h"

#include <algorithm>

#include <fmt/format.h>

#include "character/Character/ICharacter.h"
#include "engine/Content/Localization.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Random.h"
#include "survival/Inventory/InventoryUtility.h"
#include "survival/Inventory/Item.h"
#include "survival/Vessik/World/World.h"

CAMPER_REGISTER_TYPE(ItemPickup)
CAMPER_REGISTER_TYPE_AS(ItemPickup::SaveData, "ItemPickup.SaveData")

void ItemPickup::OnCreate() {
    if (IHoverableInteractable* interactable = Interactable())
        interactable->Interacted.Add(this, &ItemPickup::OnInteracted);
}

void ItemPickup::OnStart() {
    StartPickup();
}

void ItemPickup::OnDestroy() {
    // Uses the cached reference rather than Interactable(), so tear-down starts no component
    // search.
    if (IHoverableInteractable* interactable = _interactable.Get())
        interactable->Interacted.Remove(this, &ItemPickup::OnInteracted);
}

IHoverableInteractable* ItemPickup::Interactable() {
    // A failed search is not remembered: an object without the component is searched again on the
    // next call, and one added later is still found.
    if (!_interactable) _interactable = GetComponent<IHoverableInteractable>();
    return _interactable.Get();
}

void ItemPickup::StartPickup() {
    // When the reference is set but finds no kind, GetDefaultItem gives null, LinkWithItem asks
    // once more, and the pickup stays empty with its prompt untouched.
    if (!_attachedItem && !_item.IsNull()) LinkWithItem(GetDefaultItem());
}

void ItemPickup::LinkWithItem(std::shared_ptr<IItem> item) {
    if (!item) item = GetDefaultItem();
    _attachedItem = std::move(item);
    IHoverableInteractable* interactable = Interactable();
    // The item is already stored here, so a pickup without an interactable still holds it and only
    // lacks the prompt. Without an item, an earlier title and description stay as they were.
    if (!_attachedItem || !interactable) return;
    interactable->SetTitle(_attachedItem->Name());
    interactable->SetTranslateDescription(true);
    const ItemDefinition* definition = _attachedItem->Definition();
    interactable->SetDescription(definition ? definition->Description() : std::string());
}

int ItemPickup::DrawCount(int minCount, int maxCount) {
    // Ordering the ends first makes 6 and 2 the same range as 2 and 6, drawn as Range(2, 7). Equal
    // ends skip the random draw.
    const int low = std::min(minCount, maxCount);
    const int high = std::max(minCount, maxCount);
    // The integer draw leaves its upper end out.
    return low == high ? low : engine::Random::Range(low, high + 1);
}

std::shared_ptr<IItem> ItemPickup::GetDefaultItem() {
    ItemDefinition* definition = _item.Def();
    if (!definition) return nullptr;
    return std::make_shared<Item>(definition, DrawCount(_minCount, _maxCount));
}

void ItemPickup::OnInteracted(IInteractable&, ICharacter& character) {
    TryPickUpItem(character, _attachedItem);
}

int ItemPickup::TryAddItem(IInventory* inventory, const std::shared_ptr<IItem>& item,
                           std::string& rejectReason) {
    // Cleared before the inventory test, so a character without an inventory gives 0 and no
    // reason, which TryPickUpItem then reports with the inventory-full text.
    rejectReason.clear();
    if (!inventory) return 0;
    return InventoryUtility::TryAddItem(*inventory, item, rejectReason);
}

bool ItemPickup::TryPickUpItem(ICharacter& character, const std::shared_ptr<IItem>& item) {
    // A pickup that holds nothing has nothing to offer.
    if (!item) return false;
    // Kept: the add may hand the item itself to a slot, which can change it later.
    const std::shared_ptr<IItem> held = item;
    // Read before the add, because the add may change the stack; a later reading could not tell
    // whether everything was taken. The notice uses the added amount for the same reason.
    const int count = held->StackCount();
    std::string rejectReason;
    const int added = TryAddItem(character.Inventory(), held, rejectReason);
    if (added <= 0) {
        World::Message().Dispatch(&character, MessageType::Error, FormatRejectReason(rejectReason));
        return false;
    }
    const ItemDefinition* definition = held->Definition();
    World::Message().Dispatch(&character, MessageType::Info, FormatPickupMessage(*held, added),
                              definition ? definition->Icon() : nullptr);
    if (AudioDataSO* audio = _addAudio.Get()) audio->PlayAtPoint(GetTransform().Position());
    // With a count of 6 and 4 added, the notice and sound have come and the result is true, but 4
    // differs from 6, so the pickup stays in the world.
    if (added == count) OnItemTakenWhole(held);
    return true;
}

void ItemPickup::OnItemTakenWhole(const std::shared_ptr<IItem>& item) {
    // The item lives in the inventory now; a second use before the object goes finds nothing.
    if (_attachedItem == item) _attachedItem.reset();
    DestroyPickup();
}

void ItemPickup::DestroyPickup() {
    // Destroys the whole scene object, not just this component.
    engine::Object::Destroy(&GetSceneObject());
}

std::string ItemPickup::FormatPickupMessage(const IItem& item, int addedCount) {
    const std::string key = engine::Localization::Translate(PICKED_UP_KEY);
    const std::string name = engine::Localization::Translate(item.Name());
    const ItemDefinition* definition = item.Definition();
    // A missing definition counts as not stacking. The kind's stack size decides, not the amount,
    // so a single piece of a stackable kind still reads "x 1".
    if (!definition || definition->StackSize() < 2) return key + " " + name;
    return fmt::format("{0} {1} x {2}", key, name, addedCount);
}

std::string ItemPickup::FormatRejectReason(const std::string& rejectReason) {
    return rejectReason.empty() ? std::string(INVENTORY_FULL) : rejectReason;
}

std::unique_ptr<engine::SaveRecord> ItemPickup::SaveMembers() {
    auto data = std::make_unique<SaveData>();
    // A copy, so the record keeps the item as it is now.
    engine::CopyContext context;
    engine::Serializer<std::shared_ptr<IItem>>::Copy(data->Item, _attachedItem, context);
    return data;
}

void ItemPickup::LoadMembers(const engine::SaveRecord& record) {
    // A record of another type gives null here and is treated like a record without an item:
    // LinkWithItem then falls back to the default item.
    const auto* data = dynamic_cast<const SaveData*>(&record);
    std::shared_ptr<IItem> item;
    // A copy: the record may be loaded again, and an item lives in one place only.
    if (data && data->Item) {
        engine::CopyContext context;
        engine::Serializer<std::shared_ptr<IItem>>::Copy(item, data->Item, context);
    }
    LinkWithItem(std::move(item));
}

CAMPER_DEFINE_FIELDS(ItemPickup)
CAMPER_DEFINE_FIELDS(ItemPickup::SaveData)
