/*
 * Turns a sprite, a rectangle and image settings into coloured, textured triangles for a plain,
 * nine-part or partly filled image. The entry point empties the output, rejects unusable
 * rectangles and hands over to one builder per image type; the builders append vertices and
 * indices and rely on those checks for a positive, finite size. Fills are cut in unit coordinates
 * and mapped to position and uv together, so a cut reveals part of the picture instead of
 * squeezing it. Counter-clockwise winding is kept throughout, including for clockwise fills.
 */
#include "engine/Widgets/ImageGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Twice the signed area of the triangle spanned by a and b, positive when b lies counter-clockwise
// from a.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Maps 0..1 of the rectangle to a position and its uv, so every method works in unit coordinates.
struct Mapping {
    Vector2 min, max, uvMin, uvMax;
    Color color;
    WidgetVertex At(Vector2 t) const { return {min + (max - min) * t, uvMin + (uvMax - uvMin) * t, color}; }
};

void AddQuad(WidgetGeometry& out, const WidgetVertex& lowLeft, const WidgetVertex& highRight) {
    // Indices are offset by the vertices already present, so several quads can share one output,
    // as the nine-part image needs.
    const auto base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back(lowLeft);
    out.vertices.push_back({{highRight.position.x, lowLeft.position.y}, {highRight.uv.x, lowLeft.uv.y}, lowLeft.color});
    out.vertices.push_back(highRight);
    out.vertices.push_back({{lowLeft.position.x, highRight.position.y}, {lowLeft.uv.x, highRight.uv.y}, lowLeft.color});
    for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) out.indices.push_back(base + i);
}

void BuildSimple(const SpriteFrame& sprite, Vector2 min, Vector2 max, Color color, bool preserveAspect,
                 WidgetGeometry& out) {
    if (preserveAspect && sprite.sizePixels.x > 0.0f && sprite.sizePixels.y > 0.0f) {
        const Vector2 size = max - min;
        // The smaller ratio makes both sides fit: a 200 x 100 sprite in a 100 x 100 rectangle gets
        // scale 0.5, so it becomes 100 x 50 and starts 25 higher.
        const float scale = std::min(size.x / sprite.sizePixels.x, size.y / sprite.sizePixels.y);
        const Vector2 fitted = sprite.sizePixels * scale;
        min += (size - fitted) * 0.5f;
        max = min + fitted;
    }
    AddQuad(out, {min, sprite.uvMin, color}, {max, sprite.uvMax, color});
}

void BuildSliced(const SpriteFrame& sprite, Vector2 min, Vector2 max, Color color, const ImageSettings& settings,
                 WidgetGeometry& out) {
    // Zero, negative or non-finite scales would give infinite, flipped or NaN borders, so each
    // falls back to a usable value.
    const float multiplier = std::isfinite(settings.pixelsPerUnitMultiplier) && settings.pixelsPerUnitMultiplier > 0.0f
                                 ? settings.pixelsPerUnitMultiplier
                                 : 1.0f;
    const float pixelsPerUnit = std::isfinite(sprite.pixelsPerUnit) && sprite.pixelsPerUnit > 0.0f
                                    ? sprite.pixelsPerUnit
                                    : Sprite::DEFAULT_PIXELS_PER_UNIT;
    // Border order is left, bottom, right, top. A border of 20 pixels at 100 pixels per unit with
    // multiplier 2 is 0.1 units wide.
    Vector4 border = sprite.borderPixels / (pixelsPerUnit * multiplier);
    const Vector2 size = max - min;
    // A rectangle narrower than its borders shrinks them in proportion, so they meet without overlapping.
    if (border.x + border.z > size.x) border *= Vector4{size.x / (border.x + border.z), 1.0f, size.x / (border.x + border.z), 1.0f};
    if (border.y + border.w > size.y) border *= Vector4{1.0f, size.y / (border.y + border.w), 1.0f, size.y / (border.y + border.w)};

    const std::array<float, 4> xs{min.x, min.x + border.x, max.x - border.z, max.x};
    const std::array<float, 4> ys{min.y, min.y + border.y, max.y - border.w, max.y};
    // The texture cuts keep the full border even when the drawn borders were shrunk, so a small
    // rectangle shows whole corners drawn smaller, not cropped ones.
    const std::array<float, 4> us{sprite.uvMin.x, sprite.uvMin.x + sprite.borderUv.x, sprite.uvMax.x - sprite.borderUv.z,
                                  sprite.uvMax.x};
    const std::array<float, 4> vs{sprite.uvMin.y, sprite.uvMin.y + sprite.borderUv.y, sprite.uvMax.y - sprite.borderUv.w,
                                  sprite.uvMax.y};
    for (int row = 0; row < 3; ++row) {
        // A missing border makes two neighbouring cuts coincide, and its empty band is skipped; a
        // sprite without borders ends up as the centre quad alone.
        if (ys[row + 1] <= ys[row]) continue;
        for (int column = 0; column < 3; ++column) {
            if (xs[column + 1] <= xs[column]) continue;
            if (row == 1 && column == 1 && !settings.fillCenter) continue;
            AddQuad(out, {{xs[column], ys[row]}, {us[column], vs[row]}, color},
                    {{xs[column + 1], ys[row + 1]}, {us[column + 1], vs[row + 1]}, color});
        }
    }
}

// A corner of the unit square turned a quarter counter-clockwise about its centre, `turns` times.
Vector2 Turn(Vector2 p, int turns) {
    // One turn takes (1, 0) to (1, 1) and (0, 0) to (1, 0), so a shape built for the bottom edge
    // or bottom-left corner moves on to the right edge or bottom-right corner.
    for (int i = 0; i < turns; ++i) p = {1.0f - p.y, p.x};
    return p;
}

// The fan of a radial fill: its centre and the boundary it sweeps, counter-clockwise, for origin 0.
// The cut is placed by area, not by angle, so the covered share of the rectangle is exactly the amount.
void BuildRadial(const Mapping& map, FillMethod method, int origin, float amount, bool clockwise,
                 WidgetGeometry& out) {
    Vector2 centre;
    std::array<Vector2, 5> boundary{};
    size_t count = 0;
    switch (method) {
        case FillMethod::Radial90:
            centre = {0.0f, 0.0f};
            boundary = {Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}};
            count = 3;
            break;
        case FillMethod::Radial180:
            centre = {0.5f, 0.0f};
            boundary = {Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}, Vector2{0, 0}};
            count = 4;
            break;
        default:
            centre = {0.5f, 0.5f};
            boundary = {Vector2{0.5f, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}, Vector2{0, 0}};
            count = 5;
            break;
    }
    std::array<Vector2, 6> points{};
    for (size_t i = 0; i < count; ++i) points[i] = boundary[i];
    // A full circle has to return to its starting point, so the first point is repeated to close
    // the last segment.
    if (method == FillMethod::Radial360) points[count++] = boundary[0];
    // Reversing the boundary starts the sweep at its other end. For a quarter fill about the
    // bottom-left corner, the clockwise sweep begins at the top-left and the other at the
    // bottom-right.
    if (clockwise) std::reverse(points.begin(), points.begin() + count);
    centre = Turn(centre, origin);
    for (size_t i = 0; i < count; ++i) points[i] = Turn(points[i], origin);

    float total = 0.0f;
    for (size_t i = 0; i + 1 < count; ++i) total += std::abs(Cross(points[i] - centre, points[i + 1] - centre));
    // Twice the area still to be covered. For a counter-clockwise quarter fill with amount 0.75
    // the total is 2 and this is 1.5: the first triangle takes 1, and the second is cut at half
    // its edge, at (0.5, 1).
    float left = amount * total;

    const auto base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back(map.At(centre));
    out.vertices.push_back(map.At(points[0]));
    for (size_t i = 0; i + 1 < count && left > 0.0f; ++i) {
        const float area = std::abs(Cross(points[i] - centre, points[i + 1] - centre));
        // A segment without area adds nothing and would make the division below fail.
        if (area <= 0.0f) continue;
        const float share = std::min(left / area, 1.0f);
        left -= area;
        out.vertices.push_back(map.At(points[i] + (points[i + 1] - points[i]) * share));
        const auto last = static_cast<uint32_t>(out.vertices.size() - 1);
        // The newest rim point and the one before it form a triangle with the centre. A clockwise
        // sweep visits them in the opposite order, so they are swapped to keep the winding
        // counter-clockwise.
        if (clockwise) {
            out.indices.insert(out.indices.end(), {base, last, last - 1});
        } else {
            out.indices.insert(out.indices.end(), {base, last - 1, last});
        }
    }
}

void BuildFilled(const SpriteFrame& sprite, Vector2 min, Vector2 max, Color color, const ImageSettings& settings,
                 WidgetGeometry& out) {
    // NaN is caught first because clamping compares, and comparisons with NaN are false, so it
    // would pass through.
    const float amount = std::isnan(settings.fillAmount) ? 0.0f : std::clamp(settings.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    // A full fill is a single quad over the whole rectangle; the preserve-aspect setting does not
    // apply to fills.
    if (amount >= 1.0f) return BuildSimple(sprite, min, max, color, false, out);
    const int origin = settings.fillOrigin >= 0 && settings.fillOrigin <= 3 ? settings.fillOrigin : 0;
    const Mapping map{min, max, sprite.uvMin, sprite.uvMax, color};
    switch (settings.fillMethod) {
        case FillMethod::Horizontal:
        case FillMethod::Vertical: {
            const int axis = settings.fillMethod == FillMethod::Horizontal ? 0 : 1;
            Vector2 low{0.0f}, high{1.0f};
            // Filling from the far side moves the low edge: amount 0.25 from the right covers 0.75
            // to 1. Origins 2 and 3 have no meaning on a straight fill and act like 0.
            if (origin == 1) {
                low[axis] = 1.0f - amount;
            } else {
                high[axis] = amount;
            }
            AddQuad(out, map.At(low), map.At(high));
            break;
        }
        default:
            BuildRadial(map, settings.fillMethod, origin, amount, settings.fillClockwise, out);
            break;
    }
}

}  // namespace

void BuildImageGeometry(const SpriteFrame& sprite, Vector2 min, Vector2 max, Color color,
                        const ImageSettings& settings, WidgetGeometry& out) {
    // Cleared before the checks, so a rejected rectangle leaves an empty result rather than the
    // previous image.
    out.Clear();
    // A size past float range would turn cuts into NaN.
    if (!Finite(min) || !Finite(max) || !Finite(max - min) || !(max.x > min.x) || !(max.y > min.y)) return;
    switch (settings.type) {
        case ImageType::Simple: BuildSimple(sprite, min, max, color, settings.preserveAspect, out); break;
        case ImageType::Sliced: BuildSliced(sprite, min, max, color, settings, out); break;
        case ImageType::Filled: BuildFilled(sprite, min, max, color, settings, out); break;
    }
}

}  // namespace engine
