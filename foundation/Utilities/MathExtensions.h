#pragma once

#include "engine/Math/Bounds.h"
#include "engine/Math/Types.h"

// Gameplay maths over the engine's math types. Functions that draw use engine::Random in the order
// given, so a seeded run repeats.
class MathExtensions {
public:
    // (value - min) / (max - min); not finite when min == max.
    static float Normalize(float value, float min, float max);
    // The inverse of Normalize: (max - min) * t + min.
    static float ReverseNormalize(float t, float min, float max);

    // value plus a random offset in [-jitter, +jitter]. One draw.
    static float Jitter(float value, float jitter);
    // Each component c becomes c - 2 * |c * Random::Range(0, j)| with its own j, drawn x, y, z:
    // positive components shrink and negative ones grow in magnitude, by up to 2 * j of themselves.
    static engine::Vector3 Jitter(const engine::Vector3& value, float xJitter, float yJitter, float zJitter);

    // A point drawn inside the bounds, boundary included: x, then y, then z.
    static engine::Vector3 GetRandomPoint(const engine::Bounds& bounds);

    // Whether `point` is inside a box of the bounds' size, centred on bounds.center, with its axes turned
    // by `rotation`. Point and centre are both turned back about `rotationOrigin`, so the origin cancels
    // out of the result. The boundary counts as inside.
    static bool IsPointInsideRotatedBounds(const engine::Bounds& bounds, const engine::Quaternion& rotation,
                                           const engine::Vector3& rotationOrigin,
                                           const engine::Vector3& point);

    // Each component rounded to `digits` decimals (0..15, else std::out_of_range), halves to even,
    // worked in double precision. A result approximately 0 becomes exactly +0.
    static engine::Vector3 Round(const engine::Vector3& value, int digits);

    // (x, 0, z).
    static engine::Vector3 GetHorizontal(const engine::Vector3& value);

    // Random::Range(range.x, range.y), both ends included.
    static float GetRandomFromRange(const engine::Vector2& range);
    // An integer from range.x to range.y, both included (range.x when y < x). range.y must be below INT_MAX.
    static int GetRandomFromRange(const engine::Vector2Int& range);
};
