#pragma once

#include <string>

#include "foundation/GameData/BaseSO.h"

// A van of the catalogue and what it costs.
class VehicleSO final : public BaseSO {
    CAMPER_FIELDS(VehicleSO, BaseSO, displayName, assetReference, priceType, price, carTier)

public:
    // Free: the van is given, never bought (the starter van).
    enum class PriceType : int32_t { SC = 0, HC = 1, RV = 2, Free = 3 };
    enum class CarTier : int32_t { Common = 0, Rare = 1, Epic = 2, Legendary = 3, Elite = 4 };

    std::string displayName;
    // The key of the van's object template in the asset catalogue.
    std::string assetReference;
    PriceType priceType = PriceType::SC;
    // An amount of the price type's currency; for RV the number of rewarded videos to watch.
    int32_t price = 0;
    CarTier carTier = CarTier::Common;
};
