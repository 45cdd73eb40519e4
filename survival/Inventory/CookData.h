#pragma once

#include "engine/Content/FieldMacros.h"
#include "foundation/Definitions/DataIdReference.h"
#include "survival/Inventory/ItemData.h"

class ItemDefinition;

// How the item cooks: the game minutes on a fire and what it turns into.
class CookData final : public ItemData {
    CAMPER_FIELDS(CookData, ItemData, _cookTime, _cookOutput)

public:
    int CookTimeInMinutes() const { return _cookTime; }
    DataIdReference<ItemDefinition> CookedOutput() const { return _cookOutput; }

private:
    // Game minutes on a lit station; an hour is what most raw food takes.
    int _cookTime = 60;
    // The item kind it becomes; none leaves it as it is.
    DataIdReference<ItemDefinition> _cookOutput;
};
