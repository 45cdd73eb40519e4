#pragma once

#include <memory>

#include "engine/Core/Object.h"

namespace engine {

// A colour image drawn at run time: a camera whose target texture it is draws into it instead of the
// screen, and the interface can show it (a RawImage, as UiTexture::Of(texture)). The drawing back end
// keeps the pixels; this object is only the handle and the size, which never change.
class RenderTexture final : public Object {
public:
    // Sides are clamped to this many pixels, the largest picture the game loads as well.
    static constexpr int MAX_SIDE = 8192;

    // Sides are rounded and clamped to 1..MAX_SIDE; null, with one log line, for a side that is not
    // finite or not above zero.
    static std::unique_ptr<RenderTexture> Create(float width, float height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    float Aspect() const { return static_cast<float>(_width) / static_cast<float>(_height); }

private:
    RenderTexture(int width, int height) : _width(width), _height(height) {}

    int _width;
    int _height;
};

}  // namespace engine
