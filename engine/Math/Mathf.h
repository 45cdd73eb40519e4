#pragma once

#include <cstdint>
#include <limits>

#include "engine/Math/Types.h"

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive (denormal) float, not the machine epsilon.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
// A sum that stops at the ends of an int32's range instead of wrapping to the other sign.
constexpr int32_t SaturatingAdd(int32_t value, int64_t amount) {
    const int64_t sum = int64_t{value} + amount;
    return static_cast<int32_t>(
        sum < std::numeric_limits<int32_t>::min()   ? std::numeric_limits<int32_t>::min()
        : sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                    : sum);
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

// Hermite ease between from and to; t is clamped to [0, 1].
float SmoothStep(float from, float to, float t);

// Moves by at most maxDelta towards target without passing it; a negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);
// As MoveTowards, but for angles in degrees, taking the short way round.
float MoveTowardsAngle(float current, float target, float maxDelta);

// Critically damped spring towards target that reaches it in about smoothTime seconds. Keep
// currentVelocity between calls. smoothTime is at least 0.0001; a deltaTime <= 0 changes nothing.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float deltaTime, float maxSpeed = Infinity);

// t wrapped into [0, length); throws std::invalid_argument unless length > 0.
float Repeat(float t, float length);
// t bouncing between 0 and length; throws std::invalid_argument for a negative length.
float PingPong(float t, float length);
// Shortest signed difference from current to target in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp between angles in degrees the short way round; t is clamped to [0, 1].
float LerpAngle(float a, float b, float t);

// Equal within a relative tolerance of 1e-6, or within a few denormals near zero.
bool Approximately(float a, float b);

// Unsigned angle between the vectors in degrees, [0, 180]; 0 if either is zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle() signed by which way round `axis` the turn from `from` to `to` goes (right-hand rule).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// A zero normal leaves the vector unchanged / projects to zero.
Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
Vector3 Project(const Vector3& vector, const Vector3& onNormal);
// inNormal is expected to be normalised.
Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
float Distance(const Vector3& a, const Vector3& b);

}  // namespace engine::Mathf
