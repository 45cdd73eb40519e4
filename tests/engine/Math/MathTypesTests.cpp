/*
 * Checks the small value types for boxes, rays and colours, mostly with exact comparison since the
 * chosen numbers are simple. A box is built from centre and size but stores half the size as
 * extents, and its faces belong to it. A ray normalises its direction, and colour blending comes
 * in a clamped and an unclamped form.
 */
#include <gtest/gtest.h>

#include "engine/Math/Bounds.h"
#include "engine/Math/Color.h"
#include "engine/Math/Ray.h"

using namespace engine;

TEST(Bounds, ConstructorTakesSizeAndContainsIncludesTheFaces) {
    const Bounds box(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(box.extents, Vector3(1, 2, 3));
    EXPECT_EQ(box.Min(), Vector3(0, 0, 0));
    EXPECT_EQ(box.Max(), Vector3(2, 4, 6));
    EXPECT_EQ(box.Size(), Vector3(2, 4, 6));
    EXPECT_TRUE(box.Contains(Vector3(0, 0, 0)));
    EXPECT_TRUE(box.Contains(Vector3(2, 4, 6)));
    EXPECT_TRUE(box.Contains(Vector3(1, 2, 3)));
    EXPECT_FALSE(box.Contains(Vector3(2.001f, 1, 1)));
    EXPECT_FALSE(box.Contains(Vector3(1, -0.001f, 1)));
}

TEST(Bounds, GrowsAndIntersects) {
    Bounds box = Bounds::FromMinMax(Vector3(0.0f), Vector3(1.0f));
    box.Encapsulate(Vector3(3, -1, 0.5f));
    EXPECT_EQ(box.Min(), Vector3(0, -1, 0));
    EXPECT_EQ(box.Max(), Vector3(3, 1, 1));
    // This box spans -1 to 1 in x and y and 4 to 6 in z, so it lowers the minimum x and raises the
    // maximum z.
    box.Encapsulate(Bounds(Vector3(0, 0, 5), Vector3(2)));
    EXPECT_EQ(box.Min(), Vector3(-1, -1, 0));
    EXPECT_EQ(box.Max(), Vector3(3, 1, 6));
    // The amount is added to the full size, so each face moves by half of it: the minimum x goes
    // from -1 to -2.
    box.Expand(2.0f);
    EXPECT_EQ(box.Min(), Vector3(-2, -2, -1));

    const Bounds a = Bounds::FromMinMax(Vector3(0.0f), Vector3(1.0f));
    EXPECT_TRUE(a.Intersects(Bounds::FromMinMax(Vector3(1, 0, 0), Vector3(2, 1, 1))));  // touching
    EXPECT_TRUE(a.Intersects(Bounds::FromMinMax(Vector3(0.5f), Vector3(0.6f))));        // inside
    EXPECT_FALSE(a.Intersects(Bounds::FromMinMax(Vector3(0, 1.1f, 0), Vector3(1, 2, 1))));

    EXPECT_EQ(a.ClosestPoint(Vector3(0.5f)), Vector3(0.5f));
    // Each coordinate is clamped on its own: 5 to 1, -5 to 0, and 0.5 stays.
    EXPECT_EQ(a.ClosestPoint(Vector3(5, -5, 0.5f)), Vector3(1, 0, 0.5f));
    // The point is 2 units beyond the x face and the result is squared, hence 4.
    EXPECT_EQ(a.SqrDistance(Vector3(3, 0.5f, 0.5f)), 4.0f);
}

TEST(Ray, KeepsDirectionNormalised) {
    const Ray ray(Vector3(1, 0, 0), Vector3(0, 0, 5));
    EXPECT_EQ(ray.Direction(), Vector3(0, 0, 1));
    EXPECT_EQ(ray.GetPoint(3), Vector3(1, 0, 3));
    // A zero direction stays zero instead of turning into NaN, so each point on the ray is its
    // origin.
    EXPECT_EQ(Ray(Vector3(0.0f), Vector3(0.0f)).GetPoint(2), Vector3(0.0f));
}

TEST(Color, LerpClampsAndConvertsToVector) {
    EXPECT_EQ(Color::Lerp(Color::Black, Color::White, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::Black, Color::White, 4.0f), Color::White);
    // Going twice the way from Clear to Red leaves the 0 to 1 range in alpha as well as in red.
    EXPECT_EQ(Color::LerpUnclamped(Color::Clear, Color::Red, 2.0f), Color(2, 0, 0, 2));
    EXPECT_EQ(Color(), Color::Clear);
    EXPECT_NE(Color::Red, Color::Green);
    const glm::vec4 v = Color(0.1f, 0.2f, 0.3f, 0.4f).ToVector4();
    EXPECT_EQ(v, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(Color(v), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(static_cast<glm::vec4>(Color::Yellow), glm::vec4(1, 1, 0, 1));
}
