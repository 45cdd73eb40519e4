#pragma once

// The inventory interface is declared with the character, which hands it out; this completes the
// item types it names for survival code.
#include "character/Character/IInventory.h"
#include "survival/Inventory/IItem.h"
#include "survival/Inventory/IItemContainer.h"
#include "survival/Inventory/ItemRestriction.h"
#include "survival/Inventory/ItemSlot.h"
