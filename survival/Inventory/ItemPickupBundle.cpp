/*
 * Extends the single pickup to a list of items that are offered one after another on each use. Its
 * link step appends where the base class replaces, and the object goes only once the list is
 * empty. A flag notes that the contents are settled, even when they are nothing, so the generators
 * do not run after a load or an earlier link. Linking alone does not update the description;
 * starting, using and loading do so when they finish.
 */
#include "survival/Inventory/ItemPickupBundle.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(ItemPickupBundle)
CAMPER_REGISTER_TYPE_AS(ItemPickupBundle::SaveData, "ItemPickupBundle.SaveData")

void ItemPickupBundle::LinkWithItem(std::shared_ptr<IItem> item) {
    _hasItems = true;
    // A generator that yields nothing (a count of 0, a missing kind) adds no entry.
    if (item) _attachedItems.push_back(std::move(item));
}

void ItemPickupBundle::StartPickup() {
    // Tests the flag and not the list, so a bundle loaded as empty stays empty instead of being
    // filled again.
    if (!_hasItems) {
        // Needed besides the flag set in LinkWithItem, which is not called when there are no
        // generators.
        _hasItems = true;
        for (const ItemGenerator& generator : _items) LinkWithItem(generator.GenerateItem());
    }
    RefreshDescription();
}

void ItemPickupBundle::OnInteracted(IInteractable&, ICharacter& character) {
    // A copy: items taken whole leave the list on the way.
    const std::vector<std::shared_ptr<IItem>> items = _attachedItems;
    // A refused item does not stop the ones after it, and each item gets its own notice. Taking
    // one whole calls OnItemTakenWhole, which erases it from _attachedItems during this loop.
    for (const auto& item : items) TryPickUpItem(character, item);
    RefreshDescription();
}

void ItemPickupBundle::OnItemTakenWhole(const std::shared_ptr<IItem>& item) {
    // Compares pointers, so two stacks of the same kind stay separate entries.
    auto it = std::find(_attachedItems.begin(), _attachedItems.end(), item);
    if (it != _attachedItems.end()) _attachedItems.erase(it);
    // What did not fit stays in the world with the bundle.
    if (_attachedItems.empty()) DestroyPickup();
}

std::string ItemPickupBundle::ItemsDescription() const {
    std::string text;
    // Items are used without a null test because LinkWithItem keeps null out of the list.
    for (const auto& item : _attachedItems)
        text += fmt::format("''{0}'' x {1}\n", item->Name(), item->StackCount());
    return text;
}

void ItemPickupBundle::RefreshDescription() {
    if (IHoverableInteractable* interactable = Interactable())
        interactable->SetDescription(ItemsDescription());
}

std::unique_ptr<engine::SaveRecord> ItemPickupBundle::SaveMembers() {
    auto data = std::make_unique<SaveData>();
    engine::CopyContext context;
    engine::Serializer<std::vector<std::shared_ptr<IItem>>>::Copy(data->Items, _attachedItems, context);
    return data;
}

void ItemPickupBundle::LoadMembers(const engine::SaveRecord& record) {
    // LinkWithItem appends, so without this a second load would double the contents. A record of
    // another type leaves the bundle empty, with no fallback to the generators.
    _attachedItems.clear();
    _hasItems = true;
    if (const auto* data = dynamic_cast<const SaveData*>(&record)) {
        engine::CopyContext context;
        std::vector<std::shared_ptr<IItem>> items;
        engine::Serializer<std::vector<std::shared_ptr<IItem>>>::Copy(items, data->Items, context);
        for (auto& item : items) LinkWithItem(std::move(item));
    }
    RefreshDescription();
}

CAMPER_DEFINE_FIELDS(ItemPickupBundle)
CAMPER_DEFINE_FIELDS(ItemPickupBundle::SaveData)
