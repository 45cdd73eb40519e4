/*
 * Checks the vertices, uvs and triangles built for an image widget, with no scene or renderer
 * involved. Small helpers make a sprite frame and settings, build the geometry and measure it: its
 * signed area, its corner positions, and whether uvs still match positions after a cut. The tests
 * go through simple, sliced and filled images and end with sizes and numbers that cannot be used,
 * where the result must be empty or at least finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Widgets/ImageGeometry.h"

using namespace engine;

namespace {

// A 100 x 50 pixel region at uv (0.25, 0.5)..(0.75, 1) with 10-pixel borders left and right, 5 at the
// bottom and none at the top, in a 200 x 100 image.
SpriteFrame Framed() {
    // The uv borders follow from the pixel ones over the whole image: 10 / 200 = 0.05 across and 5
    // / 100 = 0.05 up. The two must be changed together.
    SpriteFrame frame;
    frame.uvMin = {0.25f, 0.5f};
    frame.uvMax = {0.75f, 1.0f};
    frame.sizePixels = {100.0f, 50.0f};
    frame.borderPixels = {10.0f, 5.0f, 10.0f, 0.0f};
    frame.borderUv = {0.05f, 0.05f, 0.05f, 0.0f};
    frame.pixelsPerUnit = 1.0f;
    return frame;
}

// Paints in red so that ExpectUvFollowsPosition can check that the colour reaches each vertex.
WidgetGeometry Build(const SpriteFrame& frame, Vector2 min, Vector2 max, const ImageSettings& settings) {
    WidgetGeometry out;
    BuildImageGeometry(frame, min, max, Color::Red, settings, out);
    return out;
}

ImageSettings Filled(FillMethod method, float amount, int origin = 0, bool clockwise = true) {
    ImageSettings s;
    s.type = ImageType::Filled;
    s.fillMethod = method;
    s.fillAmount = amount;
    s.fillOrigin = origin;
    s.fillClockwise = clockwise;
    return s;
}

// Sums the signed areas: a clockwise triangle subtracts, so winding faults show as a wrong total too.
float Area(const WidgetGeometry& g) {
    float area = 0.0f;
    // Written as i + 2 < size because the size is unsigned: size - 2 would wrap round on an empty
    // list.
    for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const Vector2 a = g.vertices[g.indices[i]].position;
        const Vector2 b = g.vertices[g.indices[i + 1]].position;
        const Vector2 c = g.vertices[g.indices[i + 2]].position;
        // The cross product of two edges, twice the signed area: (0,0), (1,0), (0,1) gives 1, and
        // swapping the last two gives -1.
        const float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(twice, 0.0f) << "triangle " << i / 3 << " is degenerate or clockwise";
        area += twice * 0.5f;
    }
    return area;
}

// Every vertex's uv is the linear image of its position over the rectangle, as a cut must keep it.
void ExpectUvFollowsPosition(const WidgetGeometry& g, Vector2 min, Vector2 max, const SpriteFrame& frame) {
    // Divides by the rectangle's extent, so neither side may be zero. With the frame above, a
    // vertex in the middle has t = 0.5 and must have uv (0.5, 0.75).
    for (const auto& v : g.vertices) {
        const Vector2 t = (v.position - min) / (max - min);
        const Vector2 uv = frame.uvMin + (frame.uvMax - frame.uvMin) * t;
        EXPECT_NEAR(v.uv.x, uv.x, 1e-5f);
        EXPECT_NEAR(v.uv.y, uv.y, 1e-5f);
        EXPECT_EQ(v.color, Color::Red);
    }
}

// Keeps the order of the vertices, so comparing the result fixes where the outline starts and
// which way it runs, not just its shape.
std::vector<Vector2> Positions(const WidgetGeometry& g) {
    std::vector<Vector2> out;
    for (const auto& v : g.vertices) out.push_back(v.position);
    return out;
}

}  // namespace

// The corners run counter-clockwise from the bottom left. The rectangle is 4 by 6, hence the area
// of 24.
TEST(ImageGeometry, SimpleIsOneQuadWithTheSpriteUvs) {
    const WidgetGeometry g = Build(Framed(), {-1, -2}, {3, 4}, ImageSettings{});
    EXPECT_EQ(Positions(g), (std::vector<Vector2>{{-1, -2}, {3, -2}, {3, 4}, {-1, 4}}));
    EXPECT_EQ(g.vertices[0].uv, Vector2(0.25f, 0.5f));
    EXPECT_EQ(g.vertices[2].uv, Vector2(0.75f, 1.0f));
    EXPECT_FLOAT_EQ(Area(g), 24.0f);
}

TEST(ImageGeometry, PreserveAspectFitsTheSpriteCentred) {
    ImageSettings s;
    s.preserveAspect = true;
    // A 2:1 sprite in a 40 x 40 square: 40 x 20, centred vertically.
    const WidgetGeometry g = Build(Framed(), {0, 0}, {40, 40}, s);
    EXPECT_EQ(Positions(g), (std::vector<Vector2>{{0, 10}, {40, 10}, {40, 30}, {0, 30}}));
    // With no size to keep, it fills the rectangle.
    EXPECT_EQ(Positions(Build(SpriteFrame{}, {0, 0}, {40, 40}, s)),
              (std::vector<Vector2>{{0, 0}, {40, 0}, {40, 40}, {0, 40}}));
}

TEST(ImageGeometry, SlicedKeepsBordersAndCollapsesZeroOnes) {
    ImageSettings s;
    s.type = ImageType::Sliced;
    const WidgetGeometry g = Build(Framed(), {0, 0}, {200, 100}, s);
    // Top border 0: two rows of three quads.
    ASSERT_EQ(g.vertices.size(), 6u * 4u);
    EXPECT_EQ(g.indices.size(), 6u * 6u);
    EXPECT_FLOAT_EQ(Area(g), 200.0f * 100.0f);
    // Bottom-left corner, bottom-centre, then the centre row's right cell.
    EXPECT_EQ(g.vertices[0].position, Vector2(0, 0));
    EXPECT_EQ(g.vertices[2].position, Vector2(10, 5));
    // The inner corner of the bottom-left cell: 0.25 + 0.05 across and 0.5 + 0.05 up.
    EXPECT_EQ(g.vertices[2].uv, Vector2(0.3f, 0.55f));
    EXPECT_EQ(g.vertices[4].position, Vector2(10, 0));
    // The bottom-centre cell ends where the right border starts, at 200 - 10 = 190, with uv 0.75 -
    // 0.05 = 0.7.
    EXPECT_EQ(g.vertices[6].position, Vector2(190, 5));
    EXPECT_EQ(g.vertices[6].uv, Vector2(0.7f, 0.55f));
    EXPECT_EQ(g.vertices[5 * 4 + 2].position, Vector2(200, 100));
    EXPECT_EQ(g.vertices[5 * 4 + 2].uv, Vector2(0.75f, 1.0f));

    // Pixels per unit and the multiplier shrink the borders.
    s.pixelsPerUnitMultiplier = 2.0f;
    const WidgetGeometry half = Build(Framed(), {0, 0}, {200, 100}, s);
    EXPECT_EQ(half.vertices[2].position, Vector2(5, 2.5f));
    EXPECT_EQ(half.vertices[2].uv, Vector2(0.3f, 0.55f));

    s.pixelsPerUnitMultiplier = 1.0f;
    s.fillCenter = false;
    const WidgetGeometry hollow = Build(Framed(), {0, 0}, {200, 100}, s);
    EXPECT_EQ(hollow.vertices.size(), 5u * 4u);
    // The missing centre is 200 - 10 - 10 = 180 wide and 100 - 5 = 95 high, as there is no top
    // border.
    EXPECT_FLOAT_EQ(Area(hollow), 200.0f * 100.0f - 180.0f * 95.0f);
}

TEST(ImageGeometry, SlicedBordersShrinkInProportionInASmallRect) {
    ImageSettings s;
    s.type = ImageType::Sliced;
    // 10 units wide for 20 of borders: each border halves; the centre column vanishes.
    const WidgetGeometry g = Build(Framed(), {0, 0}, {10, 2}, s);
    EXPECT_FLOAT_EQ(Area(g), 20.0f);
    std::vector<float> xs;
    for (const auto& v : g.vertices) xs.push_back(v.position.x);
    for (float x : xs) EXPECT_TRUE(x == 0.0f || x == 5.0f || x == 10.0f) << x;
    // One row (the bottom border fills the height), two columns.
    EXPECT_EQ(g.vertices.size(), 2u * 4u);
    // The corner cell still shows its whole border area, squeezed into 5 by 2 units; shrinking
    // changes positions, not uvs.
    EXPECT_EQ(g.vertices[2].uv, Vector2(0.3f, 0.55f));
}

TEST(ImageGeometry, HorizontalAndVerticalFillsCutAtTheAmount) {
    const SpriteFrame frame = Framed();
    const Vector2 min{0, 0}, max{10, 4};
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        std::vector<Vector2> positions;
    };
    // Origin 0 fills from the left or the bottom, 1 from the right or the top: a quarter from the
    // right starts at 10 * (1 - 0.25) = 7.5, three quarters from the top at 4 * (1 - 0.75) = 1. An
    // origin that does not exist, 7, behaves as 0.
    const std::vector<Case> cases = {
        {FillMethod::Horizontal, 0, 0.25f, {{0, 0}, {2.5f, 0}, {2.5f, 4}, {0, 4}}},
        {FillMethod::Horizontal, 1, 0.25f, {{7.5f, 0}, {10, 0}, {10, 4}, {7.5f, 4}}},
        {FillMethod::Vertical, 0, 0.5f, {{0, 0}, {10, 0}, {10, 2}, {0, 2}}},
        {FillMethod::Vertical, 1, 0.75f, {{0, 1}, {10, 1}, {10, 4}, {0, 4}}},
        {FillMethod::Horizontal, 7, 0.5f, {{0, 0}, {5, 0}, {5, 4}, {0, 4}}},
    };
    for (const auto& c : cases) {
        const WidgetGeometry g = Build(frame, min, max, Filled(c.method, c.amount, c.origin));
        EXPECT_EQ(Positions(g), c.positions) << static_cast<int>(c.method) << " origin " << c.origin;
        EXPECT_FLOAT_EQ(Area(g), c.amount * 40.0f);
        ExpectUvFollowsPosition(g, min, max, frame);
    }
}

TEST(ImageGeometry, RadialFillsCoverTheirAmountOfTheArea) {
    const SpriteFrame frame = Framed();
    // Deliberately not square and not at the origin; 8 by 4 gives the area of 32 used below.
    const Vector2 min{-2, 1}, max{6, 5};
    for (FillMethod method : {FillMethod::Radial90, FillMethod::Radial180, FillMethod::Radial360}) {
        for (int origin = 0; origin < 4; ++origin) {
            for (bool clockwise : {true, false}) {
                for (float amount : {0.1f, 0.25f, 0.4f, 0.5f, 0.8f, 0.99f}) {
                    const WidgetGeometry g = Build(frame, min, max, Filled(method, amount, origin, clockwise));
                    SCOPED_TRACE(testing::Message() << static_cast<int>(method) << " origin " << origin
                                                    << (clockwise ? " cw " : " ccw ") << amount);
                    // The amount is a share of the area and not of the angle, for each method,
                    // origin and direction. The two differ away from the corners and the middles
                    // of the sides.
                    EXPECT_NEAR(Area(g), amount * 32.0f, 1e-4f);
                    ExpectUvFollowsPosition(g, min, max, frame);
                    for (const auto& v : g.vertices) {
                        EXPECT_TRUE(v.position.x >= min.x && v.position.x <= max.x && v.position.y >= min.y &&
                                    v.position.y <= max.y);
                    }
                }
            }
        }
    }
}

TEST(ImageGeometry, RadialFillsTurnAboutTheirOriginInTheirDirection) {
    const SpriteFrame frame;
    const Vector2 min{0, 0}, max{4, 4};
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        std::vector<Vector2> positions;
    };
    // A quarter of Radial90 reaches 2 along the top edge, a triangle of 4 out of 16; an even split
    // of the angle would stop at about 1.66. Vertices start at the pivot and follow the sweep, so
    // a clockwise fill lists them clockwise, while its triangles must still come out
    // counter-clockwise for Area.
    const std::vector<Case> cases = {
        // Quarter of 90 about the bottom-left, clockwise from the left edge: half the top edge.
        {FillMethod::Radial90, 0, true, 0.25f, {{0, 0}, {0, 4}, {2, 4}}},
        {FillMethod::Radial90, 0, false, 0.25f, {{0, 0}, {4, 0}, {4, 2}}},
        {FillMethod::Radial90, 2, true, 0.75f, {{4, 4}, {4, 0}, {0, 0}, {0, 2}}},
        // Half of 180 about the bottom edge: the left half.
        {FillMethod::Radial180, 0, true, 0.5f, {{2, 0}, {0, 0}, {0, 4}, {2, 4}}},
        {FillMethod::Radial180, 3, false, 0.25f, {{0, 2}, {0, 0}, {4, 0}}},
        // A quarter of 360 from the bottom, clockwise: the bottom-left quarter.
        {FillMethod::Radial360, 0, true, 0.25f, {{2, 2}, {2, 0}, {0, 0}, {0, 2}}},
        {FillMethod::Radial360, 1, false, 0.125f, {{2, 2}, {4, 2}, {4, 4}}},
    };
    for (const auto& c : cases) {
        const WidgetGeometry g = Build(frame, min, max, Filled(c.method, c.amount, c.origin, c.clockwise));
        EXPECT_EQ(Positions(g), c.positions)
            << static_cast<int>(c.method) << " origin " << c.origin << (c.clockwise ? " cw" : " ccw");
    }
}

// Amounts of one or more give the same corners as an unfilled simple image, so a full radial fill
// has no extra vertices at its pivot. NaN counts as nothing filled.
TEST(ImageGeometry, FillAmountsOutOfRangeClampAndNaNIsEmpty) {
    for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90,
                              FillMethod::Radial180, FillMethod::Radial360}) {
        for (float empty : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::infinity()}) {
            const WidgetGeometry g = Build(Framed(), {0, 0}, {4, 2}, Filled(method, empty));
            EXPECT_TRUE(g.vertices.empty() && g.indices.empty()) << empty;
        }
        for (float full : {1.0f, 2.0f, std::numeric_limits<float>::infinity()}) {
            const WidgetGeometry g = Build(Framed(), {0, 0}, {4, 2}, Filled(method, full));
            EXPECT_EQ(Positions(g), Positions(Build(Framed(), {0, 0}, {4, 2}, ImageSettings{})));
        }
    }
}

TEST(ImageGeometry, DegenerateRectsGiveNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Covers zero width and height, a minimum beyond the maximum, and values that are not finite.
    // In the last one both ends are finite, but the width of 6e38 exceeds what a float can hold
    // and becomes infinite.
    const std::vector<std::pair<Vector2, Vector2>> rects = {
        {{0, 0}, {0, 5}}, {{0, 0}, {5, 0}}, {{3, 3}, {1, 5}}, {{0, nan}, {1, 1}}, {{0, 0}, {inf, 1}},
        {{-inf, 0}, {1, 1}}, {{-3e38f, 0}, {3e38f, 1}},
    };
    ImageSettings sliced;
    sliced.type = ImageType::Sliced;
    for (const auto& settings : {ImageSettings{}, sliced, Filled(FillMethod::Radial360, 0.5f)}) {
        for (const auto& [min, max] : rects) {
            WidgetGeometry g;
            g.vertices.resize(3);  // stale geometry from before must go
            BuildImageGeometry(Framed(), min, max, Color::White, settings, g);
            EXPECT_TRUE(g.vertices.empty() && g.indices.empty());
        }
    }
}

// Border sizes are divided by these two numbers, so zero and NaN could spread into the positions.
// The geometry must still cover the unit square exactly once, with finite corners.
TEST(ImageGeometry, SlicedWithBadNumbersStaysFinite) {
    SpriteFrame frame = Framed();
    frame.pixelsPerUnit = 0.0f;
    ImageSettings s;
    s.type = ImageType::Sliced;
    s.pixelsPerUnitMultiplier = std::numeric_limits<float>::quiet_NaN();
    const WidgetGeometry g = Build(frame, {0, 0}, {1, 1}, s);
    EXPECT_FLOAT_EQ(Area(g), 1.0f);
    for (const auto& v : g.vertices) EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
}
