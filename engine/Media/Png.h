#pragma once

#include <cstdint>
#include <vector>

#include "engine/Media/Image.h"

namespace engine {

// PNG through stb_image_write. An invalid image gives an empty result.
class Png {
public:
    static std::vector<uint8_t> Encode(const Image& image);
};

}  // namespace engine
