#pragma once

#include <memory>
#include <vector>

#include "survival/Inventory/ItemGenerator.h"
#include "survival/Inventory/ItemPickup.h"

// A pickup of several items at once (firewood and a rope). Each item is offered to the inventory in
// turn; what is taken whole leaves the bundle, what does not fit stays in the world with it, and the
// object goes once nothing is left.
class ItemPickupBundle : public ItemPickup {
    CAMPER_FIELDS(ItemPickupBundle, ItemPickup, _items)

public:
    // What a save slot keeps of a bundle: its items, in order.
    class SaveData final : public engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, Items)

    public:
        std::vector<std::shared_ptr<IItem>> Items;
    };

    // Appends the item; nothing for none.
    void LinkWithItem(std::shared_ptr<IItem> item) override;
    void OnInteracted(IInteractable& interactable, ICharacter& character) override;
    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    // The saved items replace the bundle's own.
    void LoadMembers(const engine::SaveRecord& data) override;

    // "''Firewood'' x 3" and a line break per item, in order.
    std::string ItemsDescription() const;

    const std::vector<std::shared_ptr<IItem>>& AttachedItems() const { return _attachedItems; }
    // For content made in code (tools and tests).
    void SetGenerators(std::vector<ItemGenerator> items) { _items = std::move(items); }

protected:
    // Makes the items once, one per generator, unless it already holds some; then describes them.
    void StartPickup() override;
    void OnItemTakenWhole(const std::shared_ptr<IItem>& item) override;

private:
    void RefreshDescription();

    // The rules of the bundle's items, one item each, in order.
    std::vector<ItemGenerator> _items{ItemGenerator()};

    std::vector<std::shared_ptr<IItem>> _attachedItems;
    // Set once the list exists (made, linked or loaded), so a bundle makes its items only once.
    bool _hasItems = false;
};
