/*
 * Builds, blends, compares and takes apart rotations held as GLM quaternions, with degrees at the
 * interface and radians inside. Degenerate input such as a zero axis is caught before a division
 * and mostly answered with the identity. The clamped blends and RotateTowards limit t and hand
 * over to the unclamped ones, and LookRotation falls back on FromToRotation when it has no usable
 * up.
 */
#include "engine/Math/Quat.h"

#include <algorithm>
#include <cmath>

#include "engine/Math/Mathf.h"

namespace engine::Quat {
namespace {

constexpr Vector3 kRight(1.0f, 0.0f, 0.0f);
constexpr Vector3 kUp(0.0f, 1.0f, 0.0f);
constexpr Vector3 kForward(0.0f, 0.0f, 1.0f);

// Wraps into [0, 360) after the conversion to float, so a value just below 360 cannot round up to it.
float WrapDegrees(double radians) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
    double degrees = std::fmod(radians * (180.0 / 3.14159265358979323846), 360.0);
    if (degrees < 0.0) degrees += 360.0;
    const float result = static_cast<float>(degrees);
    // A tiny negative angle such as -1e-9 becomes 360 when narrowed to float, hence the second
    // check. Adding 0.0f turns -0 into +0.
    return result >= 360.0f ? 0.0f : result + 0.0f;
}

}  // namespace

Quaternion Euler(float x, float y, float z) {
    const Quaternion qx = glm::angleAxis(x * Mathf::Deg2Rad, kRight);
    const Quaternion qy = glm::angleAxis(y * Mathf::Deg2Rad, kUp);
    const Quaternion qz = glm::angleAxis(z * Mathf::Deg2Rad, kForward);
    return qy * qx * qz;
}

Quaternion Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 EulerAngles(const Quaternion& rotation) {
    // The matrix formulas below hold only for unit quaternions, so the input is normalised first,
    // in double to limit rounding.
    const glm::dquat q = glm::normalize(glm::dquat(rotation));
    // Entries of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
    const double r02 = 2.0 * (q.x * q.z + q.w * q.y);
    const double r22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
    const double r12 = 2.0 * (q.y * q.z - q.w * q.x);
    // r02 and r22 are the sine and cosine of yaw, each times cos(pitch), so their hypotenuse is
    // |cos(pitch)|. Pitch therefore lands in [-90, 90] before wrapping, and Euler(100, 0, 0) reads
    // back as about (80, 180, 180), the same rotation.
    const double cosPitch = std::hypot(r02, r22);
    double pitch = std::atan2(-r12, cosPitch);

    double yaw = 0.0;
    double roll = 0.0;
    // Float input carries about 1e-7 of noise, so anything this close counts as a pole.
    if (cosPitch < 1e-5) {
        // Yaw and roll turn about the same axis here; put all of it in the yaw.
        pitch = std::copysign(3.14159265358979323846 / 2.0, -r12);
        // With roll taken as 0, r00 is cos(yaw) and r20 is -sin(yaw). Angles (90, 50, 20) come
        // back as about (90, 30, 0), since at this pole only yaw minus roll matters.
        const double r00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
        const double r20 = 2.0 * (q.x * q.z - q.w * q.y);
        yaw = std::atan2(-r20, r00);
    } else {
        yaw = std::atan2(r02, r22);
        const double r10 = 2.0 * (q.x * q.y + q.w * q.z);
        const double r11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
        roll = std::atan2(r10, r11);
    }
    return Vector3(WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float length = glm::length(axis);
    if (length == 0.0f) return Identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / length);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength == 0.0f || toLength == 0.0f) return Identity();
    const Vector3 a = from / fromLength;
    const Vector3 b = to / toLength;
    const Vector3 axis = glm::cross(a, b);
    const float sinAngle = glm::length(axis);
    const float cosAngle = glm::dot(a, b);
    // The angle comes from atan2 of the cross product's length, which stays accurate for nearly
    // opposite vectors where 1 + cos has already rounded away.
    if (sinAngle < 1e-6f) {
        // Parallel vectors leave no usable cross product; the sign of the cosine tells same
        // direction from opposite.
        if (cosAngle > 0.0f) return Identity();
        // A half turn works about any axis perpendicular to a. Up is flattened into that plane, or
        // right when a is nearly vertical and little of up remains.
        Vector3 turnAxis = Mathf::ProjectOnPlane(kUp, a);
        if (glm::dot(turnAxis, turnAxis) < 1e-6f) turnAxis = Mathf::ProjectOnPlane(kRight, a);
        return glm::angleAxis(Mathf::PI, glm::normalize(turnAxis));
    }
    return glm::angleAxis(std::atan2(sinAngle, cosAngle), axis / sinAngle);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float forwardLength = glm::length(forward);
    if (forwardLength == 0.0f) return Identity();
    const Vector3 f = forward / forwardLength;
    // The order of the operands matters: +Y cross +Z gives +X, keeping the basis right-handed.
    Vector3 right = glm::cross(up, f);
    const float rightLength = glm::length(right);
    if (rightLength < 1e-6f) return FromToRotation(kForward, f);
    right /= rightLength;
    const Vector3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float cosTheta = glm::dot(a, b);
    // q and -q are the same rotation; a negative dot means the blend would go the long way, so one
    // end is negated.
    if (cosTheta < 0.0f) {
        end = -b;
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations: sin(theta) is too small to divide by.
    if (cosTheta > 1.0f - 1e-6f) return LerpUnclamped(a, end, t);
    // The branch above also keeps a cosine rounded past 1 away from acos, which would return NaN.
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const Quaternion result =
        (std::sin((1.0f - t) * theta) / sinTheta) * a + (std::sin(t * theta) / sinTheta) * end;
    return glm::normalize(result);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion end = glm::dot(a, b) < 0.0f ? -b : b;
    const Quaternion result = a * (1.0f - t) + end * t;
    const float length = glm::length(result);
    return length > 0.0f ? result / length : Identity();
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Inverse(const Quaternion& rotation) {
    return glm::inverse(rotation);
}

float Dot(const Quaternion& a, const Quaternion& b) {
    return glm::dot(a, b);
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The conjugate equals the inverse only for unit quaternions, so both inputs must be
    // normalised.
    const Quaternion delta = glm::conjugate(a) * b;
    const float sinHalf = glm::length(Vector3(delta.x, delta.y, delta.z));
    // The absolute value treats q and -q alike and caps the result at 180.
    return 2.0f * std::atan2(sinHalf, std::abs(delta.w)) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3; the cap at 1 prevents overshoot.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine::Quat
