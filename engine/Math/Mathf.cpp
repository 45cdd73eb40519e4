/*
 * Provides scalar, angle and vector helpers for interpolation, smoothing and projection. Angles
 * are in degrees, and the angle functions rest on Repeat through DeltaAngle, which picks the
 * shorter way round. The SmoothDamp functions keep their state in the caller's velocity, so the
 * same variable must be passed from call to call.
 */
#include "engine/Math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::Mathf {
namespace {

// Polynomial stand-in for exp(-x), close enough over the small steps a frame takes.
float DampingFactor(float x) {
    // At x = 0 this is exactly 1; at x = 1 it gives about 0.3683, where exp(-1) is about 0.3679.
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

// The weight has zero slope at both ends: t = 0.25 becomes 0.15625, so going from 0 to 10 gives
// 1.5625.
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returns the target itself once it is within reach, so a repeated move ends exactly there
    // without overshooting.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Heads for current + delta, not target, to go the short way: 350 towards 10 by 5 gives 355.
    // The result is not wrapped and may pass 360.
    return MoveTowards(current, current + delta, maxDelta);
}

// A critically damped spring towards the target. From 0 to 10 at rest, with smoothTime 1 and
// deltaTime 0.5, omega is 2, decay about 0.368, and the result about 2.63 with a velocity of about
// 7.37.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    if (deltaTime <= 0.0f) return current;
    // Keeps omega finite for a zero or negative smoothTime.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = DampingFactor(omega * deltaTime);

    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits speed by limiting the distance the spring sees; the target is then moved to match,
    // and originalTarget is kept for the overshoot test.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // The approximation can step past the target; pin it there instead.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = DampingFactor(omega * deltaTime);

    const Vector3 originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    Vector3 change = current - target;
    const float sqrLength = glm::dot(change, change);
    // Scales the whole vector, so the direction survives, which clamping each axis would not
    // ensure. An infinite maxSpeed makes the test false and leaves the offset whole.
    if (sqrLength > maxChange * maxChange) change *= maxChange / std::sqrt(sqrLength);
    const Vector3 clampedTarget = current - change;

    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;

    // The vector form of the overshoot test: a positive dot product means the output lies beyond
    // the target in the direction of travel.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = Vector3(0.0f);
    }
    return output;
}

float Repeat(float t, float length) {
    // Written as a negation so that a NaN length is refused too.
    if (!(length > 0.0f)) throw std::invalid_argument("Mathf::Repeat: length must be positive");
    // floor rounds down, so negative values wrap upwards: -30 with length 360 gives 330.
    const float result = t - std::floor(t / length) * length;
    // Rounding can land a tiny negative t on `length` itself, which is the same place as 0.
    if (result >= length || result < 0.0f) return 0.0f;
    return result;
}

float PingPong(float t, float length) {
    if (length < 0.0f) throw std::invalid_argument("Mathf::PingPong: length must not be negative");
    // Repeat would throw for a zero length.
    if (length == 0.0f) return 0.0f;
    t = Repeat(t, length * 2.0f);
    // For length 3, t = 4 stays 4 within the period of 6 and folds back to 2.
    return length - std::abs(t - length);
}

// The result lies in (-180, 180]: from 350 to 10 is 20, from 10 to 350 is -20.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// Not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// The tolerance grows with the larger magnitude, about 0.001 near 1000; the Epsilon term takes
// over near zero, where the relative part vanishes.
bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8.0f);
}

// Neither vector need be unit length, as both atan2 arguments scale alike; the result runs from 0
// to 180.
float Angle(const Vector3& from, const Vector3& to) {
    // atan2 keeps precision for nearly parallel vectors, where acos of the dot product does not.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * Rad2Deg;
}

// Positive when the turn is counterclockwise seen from the tip of `axis`: x to y about z is +90.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    const float sqrLength = glm::dot(planeNormal, planeNormal);
    if (sqrLength < std::numeric_limits<float>::min()) return vector;
    // Dividing by the squared length lets the normal have any length: (3, 4, 0) with normal (0, 2,
    // 0) gives (3, 0, 0).
    return vector - planeNormal * (glm::dot(vector, planeNormal) / sqrLength);
}

Vector3 Project(const Vector3& vector, const Vector3& onNormal) {
    const float sqrLength = glm::dot(onNormal, onNormal);
    // No usable direction, so nothing projects onto it; ProjectOnPlane correspondingly returns its
    // vector whole.
    if (sqrLength < std::numeric_limits<float>::min()) return Vector3(0.0f);
    return onNormal * (glm::dot(vector, onNormal) / sqrLength);
}

// inNormal must have unit length, as nothing here divides by it: (1, -1, 0) off (0, 1, 0) gives
// (1, 1, 0).
Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    return inDirection - 2.0f * glm::dot(inNormal, inDirection) * inNormal;
}

Vector3 ClampMagnitude(const Vector3& vector, float maxLength) {
    const float sqrLength = glm::dot(vector, vector);
    // Also catches the zero vector, which would otherwise divide by zero below.
    if (sqrLength <= maxLength * maxLength) return vector;
    return vector * (maxLength / std::sqrt(sqrLength));
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 offset = target - current;
    const float distance = glm::length(offset);
    // The separate zero test matters for a negative step, which fails the first comparison and
    // would then divide by zero.
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + offset * (maxDistanceDelta / distance);
}

float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}

}  // namespace engine::Mathf
