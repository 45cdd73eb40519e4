#pragma once

#include "survival/Inventory/ItemData.h"

// An item kind's blueprint. Its fields come with crafting; for now it marks the kinds that can be
// crafted and dismantled.
class CraftingData final : public ItemData {};
