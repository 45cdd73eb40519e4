#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The largest picture any decoder of the game makes, a side: far beyond any texture or screenshot the
// game has (8192 x 8192 is 256 MB of pixels). A file claiming more is refused before anything is allocated.
inline constexpr int kMaxImageSide = 8192;

// Pixels in memory, top row first, 8 bits per channel (3: RGB, 4: RGBA).
struct Image {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<uint8_t> pixels;

    bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    bool Valid() const {
        return width > 0 && height > 0 && (channels == 3 || channels == 4) &&
               pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels);
    }
};

}  // namespace engine
