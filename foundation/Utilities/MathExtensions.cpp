/*
 * Scaling, rounding, box tests and random draws as stateless functions. The random ones take each
 * draw in its own statement, because C++ leaves the evaluation order of function arguments open
 * and a seeded run would otherwise depend on the compiler.
 */
#include "foundation/Utilities/MathExtensions.h"

#include <cmath>
#include <stdexcept>

#include "engine/Math/Mathf.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Random.h"

using engine::Random;
using engine::Vector3;

namespace {

// With c = 4 and a draw of 0.25 the result is 4 - 2 * 1 = 2; with c = -4 it is -6. A draw above
// 0.5 flips the sign of a positive component.
float JitterComponent(float c, float jitter) {
    return c - 2.0f * std::abs(c * Random::Range(0.0f, jitter));
}

// nearbyint follows the current rounding mode, by default halves to even: 0.125 at scale 100 gives
// 12.5, then 12, then 0.12. The zero check also turns -0 into +0.
float RoundComponent(float value, double scale) {
    const auto rounded = static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
    return engine::Mathf::Approximately(rounded, 0.0f) ? 0.0f : rounded;
}

}  // namespace

// Not clamped: 25 in the range 10 to 20 gives 1.5, and ReverseNormalize turns 1.5 back into 25.
float MathExtensions::Normalize(float value, float min, float max) {
    return (value - min) / (max - min);
}

float MathExtensions::ReverseNormalize(float t, float min, float max) {
    return (max - min) * t + min;
}

float MathExtensions::Jitter(float value, float jitter) {
    return value + Random::Range(-jitter, jitter);
}

Vector3 MathExtensions::Jitter(const Vector3& value, float xJitter, float yJitter, float zJitter) {
    // Separate statements: the draw order is part of the contract.
    const float x = JitterComponent(value.x, xJitter);
    const float y = JitterComponent(value.y, yJitter);
    const float z = JitterComponent(value.z, zJitter);
    return Vector3(x, y, z);
}

Vector3 MathExtensions::GetRandomPoint(const engine::Bounds& bounds) {
    const Vector3& c = bounds.center;
    const Vector3& e = bounds.extents;
    const float x = Random::Range(c.x - e.x, c.x + e.x);
    const float y = Random::Range(c.y - e.y, c.y + e.y);
    const float z = Random::Range(c.z - e.z, c.z + e.z);
    return Vector3(x, y, z);
}

bool MathExtensions::IsPointInsideRotatedBounds(const engine::Bounds& bounds,
                                                const engine::Quaternion& rotation,
                                                const Vector3& rotationOrigin, const Vector3& point) {
    // Undo the rotation on both the point and the box centre, then the box is axis-aligned again.
    const engine::Quaternion inverse = engine::Quat::Inverse(rotation);
    const Vector3 localPoint = rotationOrigin + inverse * (point - rotationOrigin);
    const Vector3 localCenter = rotationOrigin + inverse * (bounds.center - rotationOrigin);
    // Bounds takes the full size here, not the extents. For a box of size (4, 2, 2) at the origin
    // turned 90 degrees about y, the point (0, 0, 1.5) turns back onto the x axis at distance 1.5,
    // within the half size of 2.
    return engine::Bounds(localCenter, bounds.Size()).Contains(localPoint);
}

Vector3 MathExtensions::Round(const Vector3& value, int digits) {
    if (digits < 0 || digits > 15) throw std::out_of_range("MathExtensions::Round: digits must be in 0..15");
    const double scale = std::pow(10.0, digits);
    return Vector3(RoundComponent(value.x, scale), RoundComponent(value.y, scale),
                   RoundComponent(value.z, scale));
}

Vector3 MathExtensions::GetHorizontal(const Vector3& value) {
    return Vector3(value.x, 0.0f, value.z);
}

float MathExtensions::GetRandomFromRange(const engine::Vector2& range) {
    return Random::Range(range.x, range.y);
}

int MathExtensions::GetRandomFromRange(const engine::Vector2Int& range) {
    // The integer Range leaves out its upper end, hence the + 1: (1, 3) asks for 1 to 4 and can
    // return 1, 2 or 3.
    return Random::Range(range.x, range.y + 1);
}
