#include <cstddef>
#include <cstdint>

#include "engine/Content/SceneLoader.h"
#include "tests/fuzz/FuzzSupport.h"

// The list of scenes (Scenes/Catalogue.json), and every entry looked up by name and by id.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Run run;
    fuzzing::Write(fuzzing::ContentFolder() / "Scenes" / "Catalogue.json", fuzzing::Text(data, size));
    for (const engine::SceneEntry& entry : engine::SceneCatalogue::Entries()) {
        (void)engine::SceneCatalogue::Find(entry.name);
        (void)engine::SceneCatalogue::Find(entry.id);
    }
    return 0;
}
