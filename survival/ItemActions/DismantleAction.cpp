/*
 * Takes one item off a stack and gives back a share of the materials in its blueprint. Both
 * routines play a sound, wait, check that the item has crafting data and then call Dismantle. That
 * lowers the stack, sends a message and handles the blueprint entry by entry, adding materials to
 * the inventory and dropping what it does not take. The share depends on the item's durability and
 * on the efficiency in its crafting data.
 */
#include "survival/ItemActions/DismantleAction.h"

#include <cmath>

#include <fmt/format.h>

#include "character/Character/ICharacter.h"
#include "engine/Content/Localization.h"
#include "engine/Content/Serialization.h"
#include "foundation/Messages/MessageDispatcher.h"
#include "survival/Inventory/CraftingData.h"
#include "survival/Inventory/IInventory.h"
#include "survival/Inventory/InventoryUtility.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemProperty.h"
#include "survival/Inventory/ItemUtility.h"
#include "survival/Vessik/World/World.h"

CAMPER_REGISTER_TYPE(DismantleAction)

CAMPER_DEFINE_FIELDS(DismantleAction)

namespace {

const CraftingData* CraftingOf(const IItem* item) {
    ItemDefinition* definition = item ? item->Definition() : nullptr;
    return definition ? definition->GetDataOfType<CraftingData>() : nullptr;
}

}  // namespace

float DismantleAction::GetDuration(ItemSlot& slot, ICharacter& character) {
    return GetDuration(slot.Item(), character);
}

float DismantleAction::GetDuration(const std::shared_ptr<IItem>& item, ICharacter&) {
    const CraftingData* data = CraftingOf(item.get());
    // Counts blueprint entries, not their amounts: three entries at 2 seconds each take 6 seconds,
    // however many pieces each one lists.
    return data ? _durationPerGivenItem * static_cast<float>(data->Blueprint().size()) : 0.0f;
}

bool DismantleAction::IsPerformable(ItemSlot& slot, ICharacter& character) {
    return IsPerformable(slot.Item(), character);
}

bool DismantleAction::IsPerformable(const std::shared_ptr<IItem>& item, ICharacter&) {
    const CraftingData* data = CraftingOf(item.get());
    return data && data->AllowDismantle();
}

engine::Routine DismantleAction::C_PerformAction(ICharacter& character, ItemSlot& slot, float duration) {
    // Taken before the wait, because the slot itself may no longer exist afterwards.
    const ItemSlot::Handle handle(slot);
    PlayNonPositional(_dismantleAudio);
    co_await Wait(duration);
    // The player may have moved the item meanwhile, leaving the slot empty or to something else.
    const ItemSlot* live = handle.Get();
    if (const std::shared_ptr<IItem> item = live ? live->Item() : nullptr; item && CraftingOf(item.get()))
        Dismantle(character, *item);
}

engine::Routine DismantleAction::C_PerformAction(ICharacter& character, std::shared_ptr<IItem> item,
                                                 float duration) {
    PlayNonPositional(_dismantleAudio);
    co_await Wait(duration);
    // The by-value pointer has kept the item alive, but it may be null or lack crafting data,
    // which Dismantle does not accept.
    if (item && CraftingOf(item.get())) Dismantle(character, *item);
}

void DismantleAction::Dismantle(ICharacter& character, IItem& item) const {
    // Requires an item with crafting data, as the pointer is dereferenced unchecked; both routines
    // test this before the call.
    const CraftingData& data = *CraftingOf(&item);
    ItemProperty* durability = ItemUtility::GetPropertyWithId(item, _durabilityProperty.Id());
    // Durability is read as a percentage, so 50 halves the materials; an item without that
    // property counts as undamaged.
    const float factor = durability ? durability->Float() / 100.0f : 1.0f;
    const float efficiency = data.DismantleEfficiency();

    item.SetStackCount(item.StackCount() - 1);
    World::Message().Dispatch(&character, MessageType::Error,
                              engine::Localization::Translate(DISMANTLED_KEY) + " " +
                                  engine::Localization::Translate(item.Name()),
                              item.Definition()->Icon());

    IInventory* inventory = character.Inventory();
    // Without an inventory the item is still used up and the message sent, but no materials are
    // given.
    if (!inventory) return;
    for (const CraftRequirement& entry : data.Blueprint()) {
        ItemDefinition* given = entry.Item.Def();
        // An entry whose definition cannot be found is skipped, and the others are still given.
        if (!given) continue;
        const float product = factor * efficiency * static_cast<float>(entry.Amount);
        // Rounded up, so a product above 0 gives at least one piece: durability 50, efficiency 0.7
        // and an amount of 4 make 1.4, which becomes 2.
        const int amount = static_cast<int>(std::ceil(product));
        const int added = inventory->AddItems(given->Id(), amount);
        if (added < amount) {
            // With 5 due and 3 taken by the inventory, the other 2 are dropped, and the message
            // for this entry is left out.
            InventoryUtility::DropStacks(*inventory, *given, amount - added);
            continue;
        }
        const std::string key = engine::Localization::Translate(ADDED_KEY);
        const std::string name = engine::Localization::Translate(given->Name());
        // The number is shown only from 2 pieces up; a single piece is announced by name alone.
        World::Message().Dispatch(&character, MessageType::Info,
                                  added < 2 ? key + " " + name : fmt::format("{0} {1} x {2}", key, name, added),
                                  given->Icon());
    }
}
