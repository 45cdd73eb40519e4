#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Media/Image.h"

namespace engine {

// JPEG through libjpeg-turbo. Failures are logged, naming `source` (the file the bytes came from) when
// given, and give an empty result.
class Jpeg {
public:
    static constexpr int DEFAULT_QUALITY = 75;
    static std::vector<uint8_t> Encode(const Image& image, int quality = DEFAULT_QUALITY);
    // Decodes to RGB; refuses pictures larger than kMaxImageSide pixels a side.
    // `channels` is 3 (RGB) or 4 (RGBA, opaque).
    static std::optional<Image> Decode(std::span<const uint8_t> bytes, std::string_view source = {},
                                       int channels = 3);
};

}  // namespace engine
