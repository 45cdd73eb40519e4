#pragma once

#include "engine/Media/Image.h"

namespace engine {

// The pixels of the current frame, from the runtime's render back end; without one, an empty image.
class ScreenCapture {
public:
    static Image CaptureFrame();
};

}  // namespace engine
