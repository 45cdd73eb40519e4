#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Math/Types.h"
#include "survival/Inventory/ItemData.h"

// The burn time an item gives a cooking fire.
class FuelData final : public ItemData {
    CAMPER_FIELDS(FuelData, ItemData, _fuel)

public:
    static constexpr int MIN_FUEL_MINUTES = 1;
    static constexpr int MAX_FUEL_MINUTES = 1000;

    // Game minutes, drawn anew on each call from the range (both ends included), then kept within
    // 1..1000.
    int FuelEfficiency() const;

    const engine::Vector2Int& Fuel() const { return _fuel; }
    void SetFuel(const engine::Vector2Int& fuel) { _fuel = fuel; }

private:
    // Minimum and maximum game minutes of burn time.
    engine::Vector2Int _fuel{0, 0};
};
