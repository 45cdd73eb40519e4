#include <cstddef>
#include <cstdint>

#include "survival/Inventory/Inventory.h"
#include "tests/fuzz/FuzzSupport.h"

// The saved item list the player state keeps for the inventory.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)Inventory::ParseSavedList(fuzzing::Text(data, size));
    return 0;
}
