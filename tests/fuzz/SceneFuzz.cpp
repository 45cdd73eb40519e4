#include <cstddef>
#include <cstdint>

#include "engine/Content/SceneLoader.h"
#include "tests/fuzz/FuzzSupport.h"

// A scene file (Scenes/<name>.json) loaded by name and given its first frame, where the components it
// made start to use the values they were given.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Run run;
    fuzzing::Write(fuzzing::ContentFolder() / "Scenes" / "Catalogue.json",
                   R"({"scenes": [{"name": "Fuzz", "id": 1}]})");
    fuzzing::Write(fuzzing::ContentFolder() / "Scenes" / "Fuzz.json", fuzzing::Text(data, size));
    if (engine::SceneLoader::Load("Fuzz")) run.Frames(1);
    return 0;
}
