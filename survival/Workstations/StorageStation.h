#pragma once

#include <memory>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "survival/Inventory/ItemContainer.h"
#include "survival/Inventory/ItemGenerator.h"
#include "survival/Workstations/Workstation.h"

// A box of slots in the world. Its container is made when first asked for, with the designer's
// initial items, and saved with the scene from then on.
class StorageStation final : public Workstation, public ISaveableComponent {
    CAMPER_FIELDS(StorageStation, Workstation, _storageSpots, _canAddItems, _initialItems)

public:
    static constexpr std::string_view CONTAINER_NAME = "StorageStation";

    class SaveData final : public engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, Container)

    public:
        std::shared_ptr<ItemContainer> Container;
    };

    std::vector<IItemContainer*> GetContainers() override;

    // Null before the container was made: there is nothing to keep.
    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    // The saved container replaces the station's; the initial items are not made again.
    void LoadMembers(const engine::SaveRecord& data) override;

    void SetStorageSpots(int spots) { _storageSpots = spots; }
    void SetCanAddItems(bool canAddItems) { _canAddItems = canAddItems; }
    void SetInitialItems(std::vector<ItemGenerator> items) { _initialItems = std::move(items); }

private:
    void GenerateContainer();

    int32_t _storageSpots = 0;
    // False makes a box the player can only take from.
    bool _canAddItems = true;
    std::vector<ItemGenerator> _initialItems;

    std::shared_ptr<ItemContainer> _container;
};
