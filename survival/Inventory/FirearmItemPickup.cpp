/*
 * Carries a firearm's attachments between the item's properties and the child objects of its
 * pickup. A default item gets its slot properties from the configurations. Linking an item reads
 * those properties back and switches the visuals to match, so the pickup shows what the item
 * holds, not what was configured.
 */
#include "survival/Inventory/FirearmItemPickup.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "survival/Inventory/ItemUtility.h"

CAMPER_REGISTER_TYPE(FirearmItemPickup)

std::shared_ptr<IItem> FirearmItemPickup::GetDefaultItem() {
    std::shared_ptr<IItem> item = ItemPickup::GetDefaultItem();
    if (!item) return item;
    for (const AttachmentItemConfiguration& configuration : _configurations) {
        ItemProperty* property = ItemUtility::GetPropertyWithId(*item, configuration.Property.Id());
        // The id is stored as the property's number; a double holds any 32-bit id exactly.
        if (property && property->Type() == ItemPropertyType::Item)
            property->SetInternalValue(static_cast<double>(configuration.CurrentItem.Id()));
    }
    return item;
}

void FirearmItemPickup::LinkWithItem(std::shared_ptr<IItem> item) {
    ItemPickup::LinkWithItem(std::move(item));
    // Uses the item the base class kept, as the argument has been moved from.
    if (!_attachedItem) return;
    for (const AttachmentItemConfiguration& configuration : _configurations) configuration.AttachToItem(*_attachedItem);
}

void FirearmItemPickup::AttachmentItemConfiguration::AttachToItem(const IItem& item) const {
    if (const ItemProperty* property = ItemUtility::GetPropertyWithId(item, Property.Id()))
        EnableConfigurationWithID(property->Integer());
}

void FirearmItemPickup::AttachmentItemConfiguration::EnableConfigurationWithID(int32_t id) const {
    // With pairs for 5 and 8, id 8 shows the second object and hides the first; an id that no pair
    // has hides both.
    for (const ItemVisualsPair& pair : ItemVisuals)
        if (engine::SceneObject* object = pair.Object.Get()) object->SetActive(pair.Item.Id() == id);
}

CAMPER_DEFINE_FIELDS(FirearmItemPickup)
