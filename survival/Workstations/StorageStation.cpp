/*
 * Makes the box's container on the first GetContainers call and hands out the same one afterwards.
 * A load that brings a container puts it in place directly, so generation is skipped and the
 * initial items are dropped. Saving never creates a container. The station keeps ownership of what
 * it hands out, and a later load swaps the container behind those raw pointers.
 */
#include "survival/Workstations/StorageStation.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "survival/Inventory/ItemAddRestriction.h"
#include "survival/Workstations/StationContainerUtility.h"

CAMPER_REGISTER_TYPE(StorageStation)
CAMPER_REGISTER_TYPE_AS(StorageStation::SaveData, "StorageStation.SaveData")

std::vector<IItemContainer*> StorageStation::GetContainers() {
    if (!_container) GenerateContainer();
    return {_container.get()};
}

void StorageStation::GenerateContainer() {
    std::vector<std::unique_ptr<ItemRestriction>> restrictions;
    if (!_canAddItems) restrictions.push_back(std::make_unique<ItemAddRestriction>());
    _container = std::make_shared<ItemContainer>(nullptr, std::string(CONTAINER_NAME), _storageSpots,
                                                 std::move(restrictions));

    // The initial items are stacked in an unrestricted row of the same size and then set into the
    // slots, so a box nothing can be added to still holds what it was given.
    ItemContainer staging(nullptr, std::string(CONTAINER_NAME), _container->Capacity(), {});
    for (const ItemGenerator& generator : _initialItems)
        if (auto item = generator.GenerateItem()) staging.AddItem(item);
    _initialItems.clear();
    // Staging took its size from the container, so an index is valid in both and each stack keeps
    // its slot.
    for (int i = 0; i < staging.Capacity(); ++i) {
        std::shared_ptr<IItem> item = staging[i].Item();
        if (!item) continue;
        // Emptied first, so that the item never sits in two containers at once.
        staging[i].SetItem(nullptr);
        (*_container)[i].SetItem(std::move(item));
    }
}

std::unique_ptr<engine::SaveRecord> StorageStation::SaveMembers() {
    if (!_container) return nullptr;
    auto data = std::make_unique<SaveData>();
    // Shared with the live station, not a snapshot; the copy is made on load.
    data->Container = _container;
    return data;
}

void StorageStation::LoadMembers(const engine::SaveRecord& record) {
    const auto* data = dynamic_cast<const SaveData*>(&record);
    if (!data) return;
    std::shared_ptr<ItemContainer> container = StationContainerUtility::LoadCopy(data->Container);
    // A record without a container leaves the station untouched, with its initial items still to
    // be made.
    if (!container) return;
    _container = std::move(container);
    _initialItems.clear();
}

CAMPER_DEFINE_FIELDS(StorageStation)
