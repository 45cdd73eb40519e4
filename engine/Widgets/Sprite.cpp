/*
 * Sanitises a sprite's stored fields each time they are read instead of when they are set, so the
 * fields may hold out-of-range or non-finite numbers. Rect is the base: borders, uvs, the frame
 * and texel reads go through it and therefore agree on one region. Nothing derived is cached, so a
 * change to the image's size shows in the next read.
 */
#include "engine/Widgets/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(Sprite)
CAMPER_DEFINE_FIELDS(Sprite)

namespace {
// NaN and infinities become 0 as negatives do, so the min and clamp arithmetic built on this sees
// finite numbers.
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
}  // namespace

std::unique_ptr<Sprite> Sprite::Create(ImageAsset* image, Vector4 rect, Vector4 border, float pixelsPerUnit,
                                       Vector2 pivot) {
    auto sprite = CreateInstance<Sprite>();
    sprite->_image = image;
    sprite->_rect = rect;
    sprite->_border = border;
    sprite->_pixelsPerUnit = pixelsPerUnit;
    sprite->_pivot = pivot;
    return sprite;
}

Vector2 Sprite::ImageSize() const {
    if (!_image) return Vector2{0.0f};
    return Vector2{static_cast<float>(_image->Width()), static_cast<float>(_image->Height())};
}

// The corner is clamped before the size, so the space left for width and height can't be negative.
// In a 64x64 image, {60, 0, 10, 10} gives x = 60 and w = min(10, 64 - 60) = 4.
Vector4 Sprite::Rect() const {
    const Vector2 image = ImageSize();
    const float x = std::min(NonNegative(_rect.x), image.x);
    const float y = std::min(NonNegative(_rect.y), image.y);
    float w = std::min(NonNegative(_rect.z), image.x - x);
    float h = std::min(NonNegative(_rect.w), image.y - y);
    // An empty region means the whole image, whether it was left at zero or its corner lies on or
    // past the far edge. With no image the result is all zeros.
    if (w <= 0.0f || h <= 0.0f) return Vector4{0.0f, 0.0f, image.x, image.y};
    return Vector4{x, y, w, h};
}

Vector4 Sprite::Border() const {
    const Vector4 rect = Rect();
    Vector4 b{NonNegative(_border.x), NonNegative(_border.y), NonNegative(_border.z), NonNegative(_border.w)};
    // A pair wider than the region shrinks in proportion, as sliced geometry does.
    if (b.x + b.z > rect.z) { const float s = rect.z / (b.x + b.z); b.x *= s; b.z *= s; }
    // With a height of 10 and borders of 15 and 5, s is 10 / 20, leaving 7.5 and 2.5, which fill
    // the region exactly.
    if (b.y + b.w > rect.w) { const float s = rect.w / (b.y + b.w); b.y *= s; b.w *= s; }
    return b;
}

// Callers divide by this, so the result has to be finite and above zero.
float Sprite::PixelsPerUnit() const {
    return std::isfinite(_pixelsPerUnit) && _pixelsPerUnit > 0.0f ? _pixelsPerUnit : DEFAULT_PIXELS_PER_UNIT;
}

Vector2 Sprite::Pivot() const {
    auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.5f; };
    return Vector2{unit(_pivot.x), unit(_pivot.y)};
}

Vector4 Sprite::Uv() const {
    const Vector2 image = ImageSize();
    // Avoids dividing by zero when there is no image or it has no area.
    if (image.x <= 0.0f || image.y <= 0.0f) return Vector4{0.0f, 0.0f, 1.0f, 1.0f};
    const Vector4 r = Rect();
    return Vector4{r.x / image.x, r.y / image.y, (r.x + r.z) / image.x, (r.y + r.w) / image.y};
}

SpriteFrame Sprite::Frame() const {
    SpriteFrame frame;
    const Vector4 uv = Uv();
    frame.uvMin = {uv.x, uv.y};
    frame.uvMax = {uv.z, uv.w};
    const Vector4 rect = Rect();
    frame.sizePixels = {rect.z, rect.w};
    frame.borderPixels = Border();
    const Vector2 image = ImageSize();
    // Without an image area borderUv keeps its zero default.
    if (image.x > 0.0f && image.y > 0.0f) {
        frame.borderUv = frame.borderPixels / Vector4{image.x, image.y, image.x, image.y};
    }
    frame.pixelsPerUnit = PixelsPerUnit();
    return frame;
}

Color Sprite::PixelAt(int x, int y) const {
    if (!_image) return Color::Clear;
    const int width = _image->Width();
    const int height = _image->Height();
    const auto& pixels = _image->Pixels();
    // Four bytes are read per texel. Casting width first makes the product size_t, so large images
    // don't overflow int.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height * 4) return Color::Clear;
    const Vector4 rect = Rect();
    const int left = static_cast<int>(rect.x);
    const int bottom = static_cast<int>(rect.y);
    // The last texel is inclusive: x = 2 with width 3 gives 2..4. For a region thinner than a
    // texel, max keeps right from falling below left, which the clamp needs.
    const int right = std::max(left, static_cast<int>(rect.x + rect.z) - 1);
    const int top = std::max(bottom, static_cast<int>(rect.y + rect.w) - 1);
    const int px = std::clamp(left + std::clamp(x, 0, right - left), 0, width - 1);
    const int py = std::clamp(bottom + std::clamp(y, 0, top - bottom), 0, height - 1);
    // The pixels are stored top row first.
    const size_t at = (static_cast<size_t>(height - 1 - py) * width + px) * 4;
    return Color{pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f, pixels[at + 3] / 255.0f};
}

Color Sprite::PixelAtNormalized(Vector2 point) const {
    const Vector4 rect = Rect();
    // Rounds to the nearest of the indices 0..size-1, so 1 lands on the last texel and not past
    // it. With size 5, t = 0.5 gives floor(2 + 0.5) = 2.
    auto texel = [](float t, float size) {
        if (!std::isfinite(t)) return 0;
        return static_cast<int>(std::floor(std::clamp(t, 0.0f, 1.0f) * std::max(size - 1.0f, 0.0f) + 0.5f));
    };
    return PixelAt(texel(point.x, rect.z), texel(point.y, rect.w));
}

}  // namespace engine
