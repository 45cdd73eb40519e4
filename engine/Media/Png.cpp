/*
 * Encodes an Image as PNG in memory by letting stb_image_write push its output through a callback
 * into a vector.
 */
#include "engine/Media/Png.h"

// Debian's libstb carries the implementation; only the declarations are included here.
#include <stb/stb_image_write.h>

namespace engine {

std::vector<uint8_t> Png::Encode(const Image& image) {
    std::vector<uint8_t> out;
    if (!image.Valid()) return out;
    // The C callback cannot capture, so the output vector arrives through the context pointer.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(context)->insert(
            static_cast<std::vector<uint8_t>*>(context)->end(), bytes, bytes + size);
    };
    // The last argument is the row stride in bytes, without padding.
    if (!stbi_write_png_to_func(append, &out, image.width, image.height, image.channels, image.pixels.data(),
                                image.width * image.channels))
        out.clear();
    return out;
}

}  // namespace engine
