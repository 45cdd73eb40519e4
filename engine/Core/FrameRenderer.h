#pragma once

namespace engine {

class Runtime;

// What the runtime asks to draw each frame once the frame's work is done; the render back ends are
// ones.
class IFrameRenderer {
public:
    virtual ~IFrameRenderer() = default;
    virtual void Render(Runtime& runtime) = 0;
};

}  // namespace engine
