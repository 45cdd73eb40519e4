#include "survival/Inventory/CraftingData.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "survival/Inventory/ItemDefinition.h"

CAMPER_DEFINE_FIELDS(CraftingData)
CAMPER_REGISTER_TYPE(CraftingData)

int CraftingData::CraftAmount() const {
    return std::min(_craftAmount, MAX_CRAFT_AMOUNT);
}

float CraftingData::CraftDuration() const {
    // The negated test also catches NaN.
    if (!(_craftDuration > 0.0f)) return 0.0f;
    return std::min(_craftDuration, MAX_CRAFT_DURATION);
}

std::vector<CraftRequirement> CraftingData::CreateCraftRequirements(float durability) const {
    // A durability that is not a number counts as fully worn, so the repair costs the most.
    const double worn = std::isnan(durability) ? 1.0 : (100.0 - static_cast<double>(durability)) / 100.0;
    const double factor = std::clamp(worn, 0.0, 1.0);
    std::vector<CraftRequirement> requirements;
    requirements.reserve(_blueprint.size());
    for (const CraftRequirement& entry : _blueprint) {
        // nearbyint rounds half to even under the default rounding mode.
        const double scaled = std::nearbyint(factor * static_cast<double>(entry.Amount));
        requirements.emplace_back(entry.Item, std::max(1, static_cast<int>(scaled)));
    }
    return requirements;
}
