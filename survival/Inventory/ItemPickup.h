#pragma once

#include <memory>
#include <string>

#include "character/Character/ISceneBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "foundation/Audio/AudioDataSO.h"
#include "foundation/Definitions/DataIdReference.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "survival/Interaction/IHoverableInteractable.h"
#include "survival/Inventory/IInventory.h"
#include "survival/Inventory/IItemPickup.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemDefinition.h"

class ICharacter;

// An item lying in the world. Used through the interactable on its object, it moves its item into the
// character's inventory, reports the outcome as a notice, plays its sound at its place, and goes once
// the item is taken whole; a partly taken stack stays with the rest of its count.
class ItemPickup : public SceneBehaviour, public ISaveableComponent, public IItemPickup {
    CAMPER_FIELDS(ItemPickup, SceneBehaviour, _addAudio, _item, _minCount, _maxCount)

public:
    // What a save slot keeps of a pickup: its item (id, stack count, properties); null for none.
    class SaveData final : public engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, Item)

    public:
        std::shared_ptr<IItem> Item;
    };

    static constexpr std::string_view PICKED_UP_KEY = "PickedUpKey";
    static constexpr std::string_view INVENTORY_FULL = "Inventory Full";

    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    // The saved item; a record without one gives the default item.
    void LoadMembers(const engine::SaveRecord& data) override;

    // Null gives the default item. Names the prompt after the item and shows its description.
    void LinkWithItem(std::shared_ptr<IItem> item) override;
    // A new item of `_item` with a count drawn from the count range; null while `_item` names no kind.
    virtual std::shared_ptr<IItem> GetDefaultItem();
    virtual void OnInteracted(IInteractable& interactable, ICharacter& character);
    // How much of the item the inventory takes; the refusal's reason when none.
    virtual int TryAddItem(IInventory* inventory, const std::shared_ptr<IItem>& item,
                           std::string& rejectReason);

    // Moves what the inventory takes of the item into it: an error notice when nothing fits, else a
    // notice of what was taken, the add sound, and the item's end when it was taken whole. True when
    // anything was taken; nothing happens for no item.
    bool TryPickUpItem(ICharacter& character, const std::shared_ptr<IItem>& item);

    static bool IsItemValid(const IItem*) { return true; }
    // "Picked up Hatchet" for a kind that does not stack, else "Picked up Firewood x 6".
    static std::string FormatPickupMessage(const IItem& item, int addedCount);
    // "Inventory Full" when the restrictions gave no reason.
    static std::string FormatRejectReason(const std::string& rejectReason);
    // A count from the smaller to the larger of the two, both included.
    static int DrawCount(int minCount, int maxCount);

    const std::shared_ptr<IItem>& AttachedItem() const { return _attachedItem; }
    // The interactable on this object, found on first need.
    IHoverableInteractable* Interactable();

    // For content made in code (tools and tests).
    void SetItem(DataIdReference<ItemDefinition> item) { _item = item; }
    void SetCountRange(int minCount, int maxCount) {
        _minCount = minCount;
        _maxCount = maxCount;
    }
    void SetAddAudio(AudioDataSO* audio) { _addAudio = audio; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // The start step: a placed pickup makes its item unless it was given one already.
    virtual void StartPickup();
    // The item left the world whole: a single pickup goes with it.
    virtual void OnItemTakenWhole(const std::shared_ptr<IItem>& item);
    void DestroyPickup();

    std::shared_ptr<IItem> _attachedItem;

private:
    // Optional: the sound of a successful pickup, played where the pickup lies.
    engine::Ref<AudioDataSO> _addAudio;
    // The item kind a placed pickup holds; none (0), the pickup holds only what it is given.
    DataIdReference<ItemDefinition> _item;
    // The count range of a placed pickup's item, both ends included, in either order; 1 and 0 give one
    // item, as a stack is never made empty.
    int _minCount = 1;
    int _maxCount = 0;

    engine::Ref<IHoverableInteractable> _interactable;
};
