/*
 * Plays a sound, waits, then applies the item's vitals to the character and takes one off the
 * stack. Both routines share Consume, which reports whether the stack is used up. The slot routine
 * then removes the item from the inventory; the routine for a loose item ignores the result and
 * leaves the empty item to its holder.
 */
#include "survival/ItemActions/ConsumeAction.h"

#include <cmath>
#include <limits>

#include "character/Character/ICharacter.h"
#include "engine/Content/Serialization.h"
#include "survival/Inventory/IInventory.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/VitalsData.h"
#include "survival/Vitals/IHungerManagerCC.h"
#include "survival/Vitals/IThirstManagerCC.h"

CAMPER_REGISTER_TYPE(ConsumeAction)

CAMPER_DEFINE_FIELDS(ConsumeAction)

namespace {

const VitalsData* VitalsOf(const IItem* item) {
    ItemDefinition* definition = item ? item->Definition() : nullptr;
    return definition ? definition->GetDataOfType<VitalsData>() : nullptr;
}

// A range of 0 to 0 must touch no vital.
bool IsZero(float value) { return std::fabs(value) < 8.0f * std::numeric_limits<float>::denorm_min(); }

}  // namespace

float ConsumeAction::GetDuration(ItemSlot&, ICharacter&) { return _duration; }

float ConsumeAction::GetDuration(const std::shared_ptr<IItem>&, ICharacter&) { return _duration; }

bool ConsumeAction::IsPerformable(ItemSlot& slot, ICharacter& character) {
    return IsPerformable(slot.Item(), character);
}

bool ConsumeAction::IsPerformable(const std::shared_ptr<IItem>& item, ICharacter&) {
    ItemDefinition* definition = item ? item->Definition() : nullptr;
    return definition && definition->HasDataOfType(typeid(VitalsData));
}

engine::Routine ConsumeAction::C_PerformAction(ICharacter& character, ItemSlot& slot, float duration) {
    // The slot may be gone after the wait, so it is reached again through the handle and not
    // through the reference.
    const ItemSlot::Handle handle(slot);
    PlayNonPositional(_consumeAudio);
    co_await Wait(duration);
    const ItemSlot* live = handle.Get();
    // Whatever the slot holds now is consumed. The shared pointer keeps the item alive through its
    // removal from the inventory.
    std::shared_ptr<IItem> item = live ? live->Item() : nullptr;
    if (!item || !Consume(character, *item)) co_return;
    if (IInventory* inventory = character.Inventory()) inventory->RemoveItem(item.get());
}

// The item is passed by value so that the coroutine owns a share of it during the wait.
engine::Routine ConsumeAction::C_PerformAction(ICharacter& character, std::shared_ptr<IItem> item, float duration) {
    PlayNonPositional(_consumeAudio);
    co_await Wait(duration);
    if (item) Consume(character, *item);
}

bool ConsumeAction::Consume(ICharacter& character, IItem& item) {
    const VitalsData* vitals = VitalsOf(&item);
    // Leaves before the stack is touched, so an item without vitals data loses nothing.
    if (!vitals) return false;

    // One draw serves the test, the sign and the amount. A draw of -15 becomes 15 points of
    // damage, since ReceiveDamage is given a positive number.
    if (const float health = vitals->HealthChange(); !IsZero(health)) {
        if (IHealthManager* manager = character.HealthManager()) {
            if (health > 0.0f)
                manager->RestoreHealth(health);
            else
                manager->ReceiveDamage(-health);
        }
    }
    if (const float hunger = vitals->HungerChange(); !IsZero(hunger)) {
        // A character without this component skips the change, yet the item is still used up.
        if (auto* part = character.GetCC<IHungerManagerCC>()) part->SetHunger(part->Hunger() + hunger);
    }
    if (const float thirst = vitals->ThirstChange(); !IsZero(thirst)) {
        if (auto* part = character.GetCC<IThirstManagerCC>()) part->SetThirst(part->Thirst() + thirst);
    }

    item.SetStackCount(item.StackCount() - 1);
    // A stack of 3 drops to 2 and gives false; a stack of 1 drops to 0 and gives true.
    return item.StackCount() <= 0;
}
