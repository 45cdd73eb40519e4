#pragma once

#include <vector>

#include "engine/Core/Ref.h"
#include "foundation/GameData/BaseSO.h"

// One catalogue: its entries by resource path, in the designer's order.
class SOList final : public engine::DataAsset {
    CAMPER_FIELDS(SOList, engine::DataAsset, list)

public:
    std::vector<engine::Ref<BaseSO>> list;
};
