#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "character/Character/CharacterBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Content/Template.h"
#include "engine/Core/Ref.h"
#include "engine/Serialization/SaveRecord.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "survival/Inventory/ItemSlot.h"
#include "survival/Wieldables/IWieldableInventory.h"

class IItemContainer;
class IWieldableControllerCC;
class WieldableItem;
struct DamageArgs;

// The hotbar: the holster container's selected slot decides what is in the hands. Each item kind with
// a wieldable has one `WieldableItem` kept by item id (those placed under the controller's wieldable
// parent, registered at start, and templates, made and registered on first use). Only the selected
// slot is watched: a new item, its removal or a change of its stack re-equips; a property change does
// not. Without a holster container every operation does nothing and nothing is selected.
class WieldableInventory : public CharacterBehaviour, public IWieldableInventory, public ISaveableComponent {
    CAMPER_FIELDS(WieldableInventory, CharacterBehaviour, _holsterContainer, _startingSlotIndex,
                  _dropHolsterSpeed, _dropDelay, _dropOnDeath, _wieldableMoldpieces)

public:
    struct SaveData : engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, SelectedIndex, PreviousIndex)
    public:
        int32_t SelectedIndex = -1;
        int32_t PreviousIndex = -1;
    };

    static constexpr std::string_view INVALID_WARNING = "Wieldable Item or Wieldable is null.";
    static constexpr std::string_view DUPLICATE_WARNING =
        "You're trying to instantiate a wieldable with an id that has already been added.";

    WieldableInventory();
    ~WieldableInventory() override;

    int SelectedIndex() const override { return _selectedIndex; }
    int PreviousIndex() const override { return _previousIndex; }
    void SelectAtIndex(int index) override;
    void DropWieldable(bool forceDrop = false) override;
    IWieldable* GetWieldableWithId(int32_t itemId) override;
    IWieldable* GetWieldableInstanceWithId(int32_t itemId) override;

    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    void LoadMembers(const engine::SaveRecord& data) override;

    IItemContainer* Holster() const { return _holster; }
    float DropHolsterSpeed() const { return _dropHolsterSpeed; }
    void SetHolsterContainer(std::string name) { _holsterContainer = std::move(name); }
    void SetStartingSlotIndex(int index) { _startingSlotIndex = index; }
    void SetDropOnDeath(bool drop) { _dropOnDeath = drop; }
    void AddWieldableMoldpiece(engine::Template* moldpiece);

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnBehaviourDestroy(ICharacter& character) override;

private:
    WieldableItem* TryGetWieldableWithId(int32_t id);
    void AddToCache(WieldableItem* candidate);
    void WatchSlot(int index);
    void StopWatchingSlot();
    void OnSelectedSlotChanged(const ItemSlotCallbackArgs& args);
    void EquipWieldable(const std::shared_ptr<IItem>& item, float holsterSpeed);
    ItemSlot* SelectedSlot() const;
    void OnDeath(const DamageArgs& args);
    void OnRespawn();

    std::string _holsterContainer = "Holster";
    int32_t _startingSlotIndex = 0;
    float _dropHolsterSpeed = 1.45f;
    float _dropDelay = 0.35f;
    bool _dropOnDeath = false;
    // Templates whose root holds a WieldableItem; let go of after start.
    std::vector<engine::Ref<engine::Template>> _wieldableMoldpieces;

    std::unordered_map<int32_t, engine::Ref<WieldableItem>> _wieldableItems;
    engine::Ref<IWieldableControllerCC> _controller;
    engine::Ref<IWieldable> _equippedWieldable;
    // Owned by the character's inventory, which lasts as long as the character and this part.
    IItemContainer* _holster = nullptr;
    std::unique_ptr<ItemSlot::Handle> _watchedSlot;
    engine::EventToken _watchToken = 0;
    int _selectedIndex = -1;
    int _previousIndex = -1;
    engine::EventToken _deathToken = 0;
    engine::EventToken _respawnToken = 0;
};
