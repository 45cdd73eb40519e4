#include "survival/Inventory/FuelData.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "foundation/Utilities/MathExtensions.h"

CAMPER_REGISTER_TYPE(FuelData)

CAMPER_DEFINE_FIELDS(FuelData)

int FuelData::FuelEfficiency() const {
    // Ends far outside the kept minutes end up clamped either way; bounding them first keeps the
    // draw's span from overflowing with a range read from a file.
    constexpr int BOUND = 1'000'000'000;
    const engine::Vector2Int range(std::clamp(_fuel.x, -BOUND, BOUND), std::clamp(_fuel.y, -BOUND, BOUND));
    return std::clamp(MathExtensions::GetRandomFromRange(range), MIN_FUEL_MINUTES, MAX_FUEL_MINUTES);
}
