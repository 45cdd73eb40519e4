#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/SaveSystem/SaveLoadManager.h"
#include "tests/fuzz/FuzzSupport.h"

// A save slot's scene data (Saves/Save<n>.sav) decoded into its records.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)SaveLoadManager::DecodeScenes(std::string(fuzzing::Text(data, size)), "Save0.sav");
    return 0;
}
