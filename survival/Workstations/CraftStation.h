#pragma once

#include <cstdint>

#include "engine/Content/FieldMacros.h"
#include "survival/Workstations/Workstation.h"

// A bench the crafting screen opens with; its level bounds what can be crafted at it.
class CraftStation final : public Workstation {
    CAMPER_FIELDS(CraftStation, Workstation, _craftableLevel)

public:
    int32_t CraftableLevel() const { return _craftableLevel; }

private:
    int32_t _craftableLevel = 1;
};
