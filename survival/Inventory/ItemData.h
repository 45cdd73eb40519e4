#pragma once

#include "engine/Content/DataAsset.h"

// Extra behaviour attached to an item kind (what eating it does, how it cooks, burns or builds).
// Each kind is a data asset of its own, listed in the item definition's "_data".
class ItemData : public engine::DataAsset {
protected:
    ItemData() = default;
};
