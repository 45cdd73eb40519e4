#include <cstddef>
#include <cstdint>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "tests/fuzz/FuzzSupport.h"

// A template resource, loaded, instantiated into the open scene and given a frame.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Run run;
    fuzzing::Write(fuzzing::ContentFolder() / "Resources" / "Fuzz.json", fuzzing::Text(data, size));
    if (engine::Template* made = engine::Resources::Load<engine::Template>("Fuzz")) {
        engine::Instantiate(*made);
        run.Frames(1);
    }
    return 0;
}
