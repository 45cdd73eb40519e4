#pragma once

#include <cstdint>

#include "engine/Content/FieldMacros.h"
#include "foundation/Definitions/DataIdReference.h"
#include "survival/Building/BuildMaterialDefinition.h"

// One material of a construction: how many units it needs and how many are in.
struct BuildRequirement {
    CAMPER_RECORD(BuildRequirement, BuildMaterial, CurrentAmount, RequiredAmount)

    BuildRequirement() = default;
    // A negative requirement counts as 0; the current amount is held within 0 and the requirement.
    BuildRequirement(DataIdReference<BuildMaterialDefinition> material, int required, int current);

    bool IsCompleted() const { return CurrentAmount == RequiredAmount; }

    DataIdReference<BuildMaterialDefinition> BuildMaterial;
    int16_t CurrentAmount = 0;
    int16_t RequiredAmount = 0;
};
