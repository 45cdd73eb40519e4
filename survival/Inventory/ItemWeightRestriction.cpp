/*
 * Keeps the weight held by one container or a whole inventory and works out how many more items
 * fit under the maximum. Initializing subscribes to the owner's events and takes a first total.
 * Later events sum all slots again instead of adding a difference, so rounding errors do not build
 * up, and the result goes through SetTotalWeight, which tells the listeners.
 */
#include "survival/Inventory/ItemWeightRestriction.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Localization.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "survival/Inventory/IInventory.h"
#include "survival/Inventory/IItemContainer.h"

CAMPER_REGISTER_TYPE(ItemWeightRestriction)

namespace {
// An item's TotalWeight covers its whole stack, so it is not multiplied by the count.
float WeightOf(const IItemContainer& container) {
    float total = 0;
    for (const auto& slot : container.Slots())
        if (slot->HasItem()) total += slot->Item()->TotalWeight();
    return total;
}
}  // namespace

ItemWeightRestriction::ItemWeightRestriction(float maxWeight, IItemContainer* container) : _maxWeight(maxWeight) {
    InitializeWithContainer(container);
}

ItemWeightRestriction::ItemWeightRestriction(float maxWeight, IInventory* inventory) : _maxWeight(maxWeight) {
    InitializeWithInventory(inventory);
}

void ItemWeightRestriction::SetMaxWeight(float value) {
    _maxWeight = value;
    // Listeners get the unchanged total, not the new maximum, and must read MaxWeight for that.
    WeightChanged.Raise(_totalWeight);
}

void ItemWeightRestriction::SetTotalWeight(float value) {
    _totalWeight = value;
    WeightChanged.Raise(_totalWeight);
}

int ItemWeightRestriction::GetAllowedAddAmount(const IItem& item, int count) const {
    if (count < 0) return 0;
    // One item's share of the stack: a stack is weighed as many single items, so as many are accepted
    // as fit rather than as many whole stacks.
    const int stack = item.StackCount();
    // An empty stack would divide by zero, so its weight is taken as it is.
    const float one = stack > 0 ? item.TotalWeight() / static_cast<float>(stack) : item.TotalWeight();
    const float free = _maxWeight - _totalWeight;
    if (count == 1) return _totalWeight + one <= _maxWeight + WEIGHT_TOLERANCE ? 1 : 0;
    // Weightless items cannot be divided by; they all fit unless the total is already over the
    // maximum.
    if (one <= 0) return free >= -WEIGHT_TOLERANCE ? count : 0;
    // With 2.99995 free and items of 1 each, the tolerance lifts the quotient to 3.00005, so 3 fit
    // instead of 2.
    const double fits = std::floor((static_cast<double>(free) + WEIGHT_TOLERANCE) / one);
    if (fits <= 0) return 0;
    // Compared as double before the cast, since a tiny item weight can give a quotient too large
    // for an int.
    return fits >= count ? count : static_cast<int>(fits);
}

std::string ItemWeightRestriction::GetRejectionString() const {
    return engine::Localization::Translate(RestrictionType() == RestrictionMode::Container ? "WeightCapacityKey"
                                                                                           : "CantCarryWeightKey");
}

void ItemWeightRestriction::OnInitializedWithContainer(IItemContainer& container) {
    container.ContainerChanged.Add(this, &ItemWeightRestriction::RecalculateWeight);
    container.SlotChanged.Add(this, &ItemWeightRestriction::OnSlotChanged);
    RecalculateWeight();
}

void ItemWeightRestriction::OnInitializedWithInventory(IInventory& inventory) {
    inventory.InventoryChanged.Add(this, &ItemWeightRestriction::RecalculateWeight);
    inventory.ItemChanged.Add(this, &ItemWeightRestriction::OnSlotChanged);
    RecalculateWeight();
}

// A property change (an attachment put on or taken off) changes an item's weight without a
// ContainerChanged.
void ItemWeightRestriction::OnSlotChanged(const ItemSlot::CallbackArgs& args) {
    if (args.Type == ItemSlot::CallbackType::PropertyChanged) RecalculateWeight();
}

// The container comes first, then the inventory; with neither the total is 0. WeightChanged is
// raised even when the sum is the same.
void ItemWeightRestriction::RecalculateWeight() {
    float total = 0;
    if (const IItemContainer* container = Container())
        total = WeightOf(*container);
    else if (const IInventory* inventory = Inventory())
        for (const IItemContainer* c : inventory->Containers())
            if (c) total += WeightOf(*c);
    SetTotalWeight(total);
}

CAMPER_DEFINE_FIELDS(ItemWeightRestriction)
