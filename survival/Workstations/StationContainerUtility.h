#pragma once

#include <memory>

#include "survival/Inventory/ItemContainer.h"

// What stations with a saved container of their own share.
class StationContainerUtility {
public:
    // A copy of a saved container, bound to no inventory; null when there is none. A copy, because
    // the record may be loaded again and a container binds to one owner only.
    static std::shared_ptr<ItemContainer> LoadCopy(const std::shared_ptr<ItemContainer>& saved);
};
