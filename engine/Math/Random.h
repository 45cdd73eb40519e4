#pragma once

#include <cstdint>

#include "engine/Math/Types.h"

namespace engine {

// One shared generator for gameplay randomness. It is not thread-safe: use it from the main thread.
// It starts from a nondeterministic seed; after Seed() the same calls in the same order give the same
// results.
class Random {
public:
    static void Seed(uint32_t seed);

    // [0, 1], both ends included.
    static float Value();
    // Between a and b, both included (a > b is allowed).
    static float Range(float a, float b);
    // [a, b): b itself is never drawn. Returns a, without drawing, when b <= a.
    static int Range(int a, int b);

    // Uniform within the ball / disc of radius 1.
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    // Uniform on the sphere of radius 1.
    static Vector3 OnUnitSphere();
    // Uniformly distributed over all rotations.
    static Quaternion RotationUniform();
};

}  // namespace engine
