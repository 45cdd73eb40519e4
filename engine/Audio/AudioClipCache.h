#pragma once

#include <memory>
#include <string_view>

#include "engine/Audio/AudioClipData.h"

namespace engine {

// Decoded sound files by their path below the content folder, in one spelling ("./a//b.wav" is
// "a/b.wav"), kept for the run (until the resources are reset). A file that cannot be used is logged
// once, naming it, and then reads as null.
class AudioClipCache {
public:
    // Null for a path that leaves the content folder (absolute, or through ".."), a missing file, or one
    // that does not decode.
    static std::shared_ptr<const AudioClipData> Load(std::string_view file);
};

}  // namespace engine
