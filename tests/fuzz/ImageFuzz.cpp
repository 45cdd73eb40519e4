#include <cstddef>
#include <cstdint>

#include "engine/Content/ImageAsset.h"
#include "engine/Media/Jpeg.h"
#include "tests/fuzz/FuzzSupport.h"

// An image file of the resources (PNG or JPEG, told by its bytes) decoded on first use, and the same
// bytes as a save slot's JPEG screenshot.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Run run;
    const engine::ImageAsset image(
        fuzzing::Write(fuzzing::ContentFolder() / "Resources" / "Fuzz.png", fuzzing::Text(data, size)));
    (void)image.Pixels();
    (void)engine::Jpeg::Decode(fuzzing::Bytes(data, size));
    return 0;
}
