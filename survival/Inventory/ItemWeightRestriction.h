#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "survival/Inventory/ItemRestriction.h"
#include "survival/Inventory/ItemSlot.h"

// Admits as many items as fit under a maximum weight, with the total kept up to date from the
// container's (or the inventory's) changes, property changes such as attachments included.
class ItemWeightRestriction final : public ItemRestriction {
    CAMPER_FIELDS(ItemWeightRestriction, ItemRestriction, _totalWeight, _maxWeight)

public:
    // Slack for the float sums of weights, so items that fit exactly are not refused by rounding.
    static constexpr float WEIGHT_TOLERANCE = 0.0001f;

    ItemWeightRestriction() = default;
    explicit ItemWeightRestriction(float maxWeight) : _maxWeight(maxWeight) {}
    ItemWeightRestriction(float maxWeight, IItemContainer* container);
    ItemWeightRestriction(float maxWeight, IInventory* inventory);

    float MaxWeight() const { return _maxWeight; }
    void SetMaxWeight(float value);
    float TotalWeight() const { return _totalWeight; }
    void SetTotalWeight(float value);

    // As many of `count` as fit, each weighing what one item of the stack weighs.
    int GetAllowedAddAmount(const IItem& item, int count) const override;
    // "WeightCapacityKey" for a container's limit, "CantCarryWeightKey" for the inventory's.
    std::string GetRejectionString() const override;

    // The total weight.
    engine::Event<float> WeightChanged;

protected:
    void OnInitializedWithContainer(IItemContainer& container) override;
    void OnInitializedWithInventory(IInventory& inventory) override;

private:
    void RecalculateWeight();
    void OnSlotChanged(const ItemSlot::CallbackArgs& args);

    // Kilograms held now; recalculated whenever the owner changes.
    float _totalWeight = 0;
    // Kilograms allowed.
    float _maxWeight = 0;
};
