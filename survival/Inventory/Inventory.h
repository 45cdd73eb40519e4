#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "character/Character/CharacterBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Content/Template.h"
#include "engine/Core/Ref.h"
#include "foundation/Audio/AudioDataSO.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "survival/Inventory/IInventory.h"
#include "survival/Inventory/InventoryStartupSO.h"
#include "survival/Inventory/ItemContainer.h"

// The character part that owns the player's containers (backpack first, then holster and whatever
// else the start-up data defines) and the restrictions over all of them, the carried weight above
// all. It builds its containers when the character starts, restores the backpack from the player
// state's saved item list, and turns dropped items into world pickups.
class Inventory : public CharacterBehaviour, public IInventory, public ISaveableComponent {
    CAMPER_FIELDS(Inventory, CharacterBehaviour, _maxWeight, _startupData, _dropSettings)

public:
    struct DropSettings {
        CAMPER_RECORD(DropSettings, DropPoint, DropForce, DropAudio, GenericPickup)

        // Where dropped items leave the character, and which way they face.
        engine::Ref<engine::Transform> DropPoint;
        // Speed given to a dropped item, units per second: a short toss ahead.
        float DropForce = 1.0f;
        engine::Ref<AudioDataSO> DropAudio;
        // For item kinds without a pickup of their own.
        engine::Ref<engine::Template> GenericPickup;
    };

    // One entry of the saved item list: {"itemId", "stackCount"}.
    struct InventorySaveData {
        int32_t itemId = 0;
        int32_t stackCount = 0;
    };

    // What goes into a save slot: the containers with their items, and the inventory-wide restrictions.
    class SaveData final : public engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, Containers, Restrictions)

    public:
        std::vector<std::shared_ptr<ItemContainer>> Containers;
        std::vector<std::shared_ptr<ItemRestriction>> Restrictions;
    };

    static constexpr std::string_view GENERIC_PICKUP_MISSING = "The generic pickup cannot be null.";
    // Where a saved item list that cannot be read is kept (moved aside under a ".broken-" name).
    static constexpr std::string_view BROKEN_SAVED_LIST_FILE = "SavedInventory.json";

    const std::vector<IItemContainer*>& Containers() const override { return _containers; }
    const std::vector<std::unique_ptr<ItemRestriction>>& Restrictions() const override {
        return _restrictions;
    }

    void AddContainer(std::shared_ptr<IItemContainer> container) override;
    void RemoveContainer(IItemContainer* container) override;
    void DropItem(ItemSlot& slot, float delay) override;
    void DropItem(std::shared_ptr<IItem> item, float delay) override;
    int AddItem(const std::shared_ptr<IItem>& item) override;
    int AddItems(int32_t id, int amount) override;
    bool RemoveItem(const IItem* item) override;
    int RemoveItems(int32_t id, int amount) override;
    int GetItemsCount(int32_t id) const override;
    bool ContainsItem(const IItem* item) const override;
    bool ContainsItem(int32_t id) const override;
    void IncreaseMaxWeight(float amount) override;

    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    // Takes copies of the saved containers and restrictions; start-up then builds nothing.
    void LoadMembers(const engine::SaveRecord& data) override;

    // Empties every slot of the container, then InventoryChanged.
    void RemoveAllItemsInContainer(IItemContainer* container);

    float MaxWeight() const { return _maxWeight; }
    InventoryStartupSO* StartupData() const { return _startupData.Get(); }
    void SetStartupData(InventoryStartupSO* data) { _startupData = data; }
    DropSettings& GetDropSettings() { return _dropSettings; }

    // The saved item list as text; nullopt for text that is not a JSON array of {"itemId", "stackCount"}
    // objects with integer members.
    static std::optional<std::vector<InventorySaveData>> ParseSavedList(std::string_view text);
    // The saved item list of a container: its occupied slots in slot order.
    static std::string SavedListOf(const IItemContainer& container);

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnDestroy() override;

private:
    struct Watched {
        std::shared_ptr<IItemContainer> container;
        engine::EventToken changed = 0;
        engine::EventToken slotChanged = 0;
    };

    void StopWatching(Watched& watched);
    void RestoreSavedList(const std::vector<InventorySaveData>& list);
    void Drop(const std::shared_ptr<IItem>& item);

    // Kilograms; raised by IncreaseMaxWeight. The limit itself is the weight restriction's.
    float _maxWeight = 30.0f;
    engine::Ref<InventoryStartupSO> _startupData;
    DropSettings _dropSettings;
    // Consulted before every container's own; a weight limit of the saved backpack weight unless a save
    // slot brought them.
    std::vector<std::unique_ptr<ItemRestriction>> _restrictions;

    std::vector<IItemContainer*> _containers;
    std::vector<Watched> _watched;
    // Set once containers exist, from start-up or from a save slot.
    bool _hasContainers = false;
};
