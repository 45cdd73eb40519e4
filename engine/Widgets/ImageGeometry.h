#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math/Color.h"
#include "engine/Math/Types.h"
#include "engine/Widgets/Sprite.h"

namespace engine {

struct WidgetVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

// Triangles wind counter-clockwise with y up.
struct WidgetGeometry {
    std::vector<WidgetVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial 90, the corner
// the fill turns about: 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left. Radial 180, the edge
// it turns about, and radial 360, the edge it starts from: 0 bottom, 1 right, 2 top, 3 left. Other
// values count as 0.
struct ImageSettings {
    ImageType type = ImageType::Simple;
    // Simple: the sprite keeps its shape, as large as fits and centred in the rectangle.
    bool preserveAspect = false;
    // Sliced: borders are their pixels / (pixels per unit x this) units wide.
    float pixelsPerUnitMultiplier = 1.0f;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    // 0..1 of the rectangle's area; NaN counts as 0.
    float fillAmount = 1.0f;
    bool fillClockwise = true;
};

// Replaces out with the geometry of an image over [min, max] (local units). An empty or non-finite
// rectangle gives nothing.
void BuildImageGeometry(const SpriteFrame& sprite, Vector2 min, Vector2 max, Color color,
                        const ImageSettings& settings, WidgetGeometry& out);

}  // namespace engine
