/*
 * Writes the input as a file in the private content folder and has the mesh loader read it back
 * from there.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Rendering/Mesh.h"
#include "tests/fuzz/FuzzSupport.h"

// A Wavefront OBJ mesh of the resources.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Run run;
    std::string error;
    (void)engine::Mesh::LoadObj(
        fuzzing::Write(fuzzing::ContentFolder() / "Resources" / "Fuzz.obj", fuzzing::Text(data, size)),
        error);
    return 0;
}
