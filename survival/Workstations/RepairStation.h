#pragma once

#include <memory>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "foundation/Audio/AudioDataSO.h"
#include "foundation/Definitions/DataIdReference.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "survival/Inventory/CraftingData.h"
#include "survival/Inventory/ItemContainer.h"
#include "survival/Inventory/ItemPropertyDefinition.h"
#include "survival/Workstations/Workstation.h"

class ICharacter;

// A bench with one slot for a worn tool. What a repair costs follows the item's blueprint in
// proportion to the wear and is kept up to date with every change of the slot. The repair screen
// checks the materials and runs the wait; the station only takes them and restores the item.
class RepairStation final : public Workstation, public ISaveableComponent {
    CAMPER_FIELDS(RepairStation, Workstation, _repairDuration, _durabilityProperty, _repairAudio)

public:
    static constexpr std::string_view CONTAINER_NAME = "RepairStation";
    static constexpr float MAX_DURABILITY = 100.0f;
    // A wait longer than a game day is a mistake in the data.
    static constexpr float MAX_REPAIR_DURATION = 86400.0f;

    class SaveData final : public engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, Container)

    public:
        std::shared_ptr<ItemContainer> Container;
    };

    ~RepairStation() override;

    const std::vector<CraftRequirement>& RepairRequirements() const { return _repairRequirements; }
    // Null while the slot is empty or the container was never made.
    IItem* ItemToRepair() const;
    // Seconds, 0 for a negative or non-numeric duration, at most MAX_REPAIR_DURATION.
    float RepairDuration() const;

    std::vector<IItemContainer*> GetContainers() override;

    // True for an item in the slot whose durability is below full, even when so little is missing
    // that the requirement list is empty.
    bool CanRepairItem() const;
    // Takes the requirements from the character's inventory and restores the item to full. The
    // materials are not checked here. Nothing happens once the item has left the slot.
    void RepairItem(ICharacter& character);

    // Null before the container was made.
    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    // A saved container with at least one slot replaces the station's; anything else is refused.
    void LoadMembers(const engine::SaveRecord& data) override;

    void SetRepairDuration(float seconds) { _repairDuration = seconds; }
    void SetDurabilityProperty(DataIdReference<ItemPropertyDefinition> property) { _durabilityProperty = property; }
    void SetRepairAudio(AudioDataSO* audio) { _repairAudio = audio; }

private:
    void GenerateContainer();
    // Makes `container` the station's: listens to its slot and works out the requirements afresh.
    void Adopt(std::shared_ptr<ItemContainer> container);
    void Release();
    void UpdateRequirements();
    ItemProperty* Durability() const;

    float _repairDuration = 1.0f;
    DataIdReference<ItemPropertyDefinition> _durabilityProperty;
    engine::Ref<AudioDataSO> _repairAudio;

    std::vector<CraftRequirement> _repairRequirements;
    std::shared_ptr<ItemContainer> _container;
    ItemSlot* _itemSlot = nullptr;
    engine::EventToken _slotChanged = 0;
};
