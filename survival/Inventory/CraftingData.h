#pragma once

#include <cstdint>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "foundation/Definitions/DataIdReference.h"
#include "survival/Inventory/ItemData.h"

class ItemDefinition;

// One line of a blueprint: so many items of one kind.
class CraftRequirement {
public:
    CAMPER_RECORD(CraftRequirement, Item, Amount)

    CraftRequirement() = default;
    CraftRequirement(DataIdReference<ItemDefinition> item, int amount) : Item(item), Amount(amount) {}

    DataIdReference<ItemDefinition> Item;
    int Amount = 0;
};

// What an item kind is made of, how many one craft yields, how long it takes, the station level it
// needs and how much of it dismantling gives back.
class CraftingData final : public ItemData {
    CAMPER_FIELDS(CraftingData, ItemData, _blueprint, _craftAmount, _craftDuration, _craftLevel,
                  _dismantleEfficiency)

public:
    static constexpr int MAX_CRAFT_AMOUNT = 1000;
    // A game day.
    static constexpr float MAX_CRAFT_DURATION = 86400.0f;

    const std::vector<CraftRequirement>& Blueprint() const { return _blueprint; }
    // At most MAX_CRAFT_AMOUNT, so an absurd count read from a file cannot flood the world with
    // pickups of what did not fit.
    int CraftAmount() const;
    // Seconds, 0 for a duration that is negative or not a number, at most MAX_CRAFT_DURATION.
    float CraftDuration() const;
    int CraftLevel() const { return _craftLevel; }
    float DismantleEfficiency() const { return _dismantleEfficiency; }

    bool IsCraftable() const { return !_blueprint.empty() && _craftAmount > 0; }
    bool AllowDismantle() const { return !_blueprint.empty() && _dismantleEfficiency > 0.01f; }

    // What repairing an item of this durability (0..100) takes: each blueprint line scaled by the wear,
    // rounded half to even, and never below 1.
    std::vector<CraftRequirement> CreateCraftRequirements(float durability) const;

    // For content made in code (tools and tests).
    void SetBlueprint(std::vector<CraftRequirement> blueprint) { _blueprint = std::move(blueprint); }
    void SetCraftAmount(int amount) { _craftAmount = amount; }
    void SetCraftDuration(float seconds) { _craftDuration = seconds; }
    void SetCraftLevel(int level) { _craftLevel = level; }
    void SetDismantleEfficiency(float efficiency) { _dismantleEfficiency = efficiency; }

private:
    // Consumed by one craft, in order.
    std::vector<CraftRequirement> _blueprint;
    int _craftAmount = 1;
    // Seconds of game time.
    float _craftDuration = 1.0f;
    // The level a crafting station must offer.
    int _craftLevel = 0;
    // Share of the blueprint dismantling returns.
    float _dismantleEfficiency = 0.75f;
};
