#pragma once

#include <memory>

#include "engine/Content/DataAsset.h"
#include "engine/Content/ImageAsset.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Color.h"
#include "engine/Math/Types.h"

namespace engine {

// What image geometry needs of a sprite, as plain numbers: its region's uvs, its borders in pixels and
// in uv, its size in pixels and its pixels per unit. Image widgets build from this, so geometry can be
// made (and timed) without any content loaded.
struct SpriteFrame {
    Vector2 uvMin{0.0f, 0.0f};
    Vector2 uvMax{1.0f, 1.0f};
    // Left, bottom, right, top.
    Vector4 borderPixels{0.0f};
    Vector4 borderUv{0.0f};
    Vector2 sizePixels{0.0f};
    float pixelsPerUnit = 100.0f;
};

// A region of an image (in pixels, origin at the image's bottom-left, y up), with borders for 9-slicing
// (left, bottom, right, top, in pixels), pixels per unit and a pivot (0..1 of the region). Content
// names it like any data asset: {"_image": "Textures/Ui", "_rect": [x, y, w, h], "_border": [l, b, r, t]}.
// Whatever a file holds, the accessors give a region inside the image and borders inside the region.
class Sprite final : public DataAsset {
    CAMPER_FIELDS(Sprite, DataAsset, _image, _rect, _border, _pixelsPerUnit, _pivot)

public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    // A sprite over a region of the image; a zero-size rect means the whole image.
    static std::unique_ptr<Sprite> Create(ImageAsset* image, Vector4 rect = Vector4{0.0f},
                                          Vector4 border = Vector4{0.0f},
                                          float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT,
                                          Vector2 pivot = Vector2{0.5f});

    ImageAsset* Image() const { return _image.Get(); }
    // x, y, width, height in pixels, clamped to the image.
    Vector4 Rect() const;
    // Left, bottom, right, top in pixels: not negative, and each pair no wider than the region.
    Vector4 Border() const;
    float PixelsPerUnit() const;
    Vector2 Pivot() const;
    // uv of the region's bottom-left (x, y) and top-right (z, w) corners, v up from the image's bottom.
    Vector4 Uv() const;
    SpriteFrame Frame() const;

    // The texel at (x, y) of the region (origin at its bottom-left), clamped to the region; Clear when
    // the image has no pixels. Alpha hit tests read this.
    Color PixelAt(int x, int y) const;
    // The texel under a point of the region given as 0..1 of its width and height.
    Color PixelAtNormalized(Vector2 point) const;

private:
    Vector2 ImageSize() const;

    Ref<ImageAsset> _image;
    Vector4 _rect{0.0f};
    Vector4 _border{0.0f};
    float _pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    Vector2 _pivot{0.5f};
};

}  // namespace engine
