#pragma once

#include <cstdint>

#include "engine/Math/Types.h"

namespace engine {

// One shared generator for gameplay randomness. It is not thread-safe: use it from the main thread.
// It starts from a nondeterministic seed; Seed() makes every later draw repeatable. Each call
// documents how many draws it consumes, so call order alone decides the sequence.
class Random {
public:
    static void Seed(uint32_t seed);

    // [0, 1], both ends included. One draw.
    static float Value();
    // Between a and b, both included (a > b is allowed). One draw.
    static float Range(float a, float b);
    // [a, b): b itself is never drawn. Returns a, without drawing, when b <= a.
    static int Range(int a, int b);

    // Uniform within the ball / disc of radius 1 (by rejection, so a varying number of draws).
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    // Uniform on the sphere of radius 1. Two draws.
    static Vector3 OnUnitSphere();
    // Uniformly distributed over all rotations. Three draws.
    static Quaternion RotationUniform();
};

}  // namespace engine
