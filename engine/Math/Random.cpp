#include "engine/Math/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/Math/Mathf.h"

namespace engine {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// Uniform in [0, bound) without modulo bias. Written out rather than using
// std::uniform_int_distribution so sequences match across standard libraries.
uint32_t Below(uint32_t bound) {
    const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    uint32_t draw = Generator()();
    while (draw >= limit) draw = Generator()();
    return draw % bound;
}

constexpr uint32_t kFloatSteps = 1u << 24;

}  // namespace

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

float Random::Value() {
    // 2^24 + 1 evenly spaced values, all exact in a float, so both 0 and 1 can come up.
    return static_cast<float>(Below(kFloatSteps + 1)) / static_cast<float>(kFloatSteps);
}

float Random::Range(float a, float b) {
    const float t = Value();
    // This form gives exactly a at t = 0 and exactly b at t = 1.
    return a * (1.0f - t) + b * t;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const auto width = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(static_cast<int64_t>(a) + Below(width));
}

Vector3 Random::InsideUnitSphere() {
    while (true) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    while (true) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    // Archimedes: height uniform in [-1, 1] and longitude uniform gives a uniform sphere.
    const float z = Range(-1.0f, 1.0f);
    const float longitude = Range(0.0f, 2.0f * Mathf::PI);
    const float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3(radius * std::cos(longitude), radius * std::sin(longitude), z);
}

Quaternion Random::RotationUniform() {
    // Shoemake's subgroup algorithm.
    const float u1 = Value();
    const float u2 = Range(0.0f, 2.0f * Mathf::PI);
    const float u3 = Range(0.0f, 2.0f * Mathf::PI);
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return glm::normalize(Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace engine
