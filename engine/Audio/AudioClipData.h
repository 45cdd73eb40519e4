#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The decoded samples of one sound file: 16-bit PCM, channels interleaved.
struct AudioClipData {
    int channels = 1;
    int frequency = 0;
    std::vector<int16_t> samples;

    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    // Seconds.
    double Length() const { return frequency > 0 ? static_cast<double>(Frames()) / frequency : 0.0; }
};

}  // namespace engine
