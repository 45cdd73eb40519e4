#pragma once

#include "survival/Inventory/ItemData.h"

// The burn time an item gives a fire. Its fields come with the cooking station; for now it marks the
// kinds that burn.
class FuelData final : public ItemData {};
