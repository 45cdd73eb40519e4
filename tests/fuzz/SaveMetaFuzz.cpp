#include <cstddef>
#include <cstdint>

#include "foundation/SaveSystem/SaveLoadManager.h"
#include "tests/fuzz/FuzzSupport.h"

// A save slot's header (Saves/Save<n>.meta) with its screenshot, as the list of slots reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Run run;
    SaveLoadManager::CreateInstance();
    SaveLoadManager* manager = SaveLoadManager::Instance();
    fuzzing::Write(SaveLoadManager::GetSaveInfoPath(0), fuzzing::Text(data, size));
    (void)manager->LoadSaveInfo(0);
    return 0;
}
