#include <cstddef>
#include <cstdint>

#include "engine/Content/Resources.h"
#include "tests/fuzz/FuzzSupport.h"

// A resource file of any registered asset type ("$type"): definitions, manager assets, settings,
// input maps, mixers, materials.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Run run;
    fuzzing::Write(fuzzing::ContentFolder() / "Resources" / "Fuzz.json", fuzzing::Text(data, size));
    (void)engine::Resources::LoadObject("Fuzz");
    return 0;
}
