#pragma once

#include "engine/Math/Types.h"

// Rotation helpers. Angles are degrees. Euler angles apply roll about Z first, then pitch about X,
// then yaw about Y (q = qY * qX * qZ), so +yaw turns +Z towards +X and +pitch looks down.
namespace engine::Quat {

inline Quaternion Identity() {
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// Each angle in [0, 360). Looking straight up or down, the roll is folded into the yaw and
// comes back as 0.
Vector3 EulerAngles(const Quaternion& rotation);

// A zero axis gives the identity.
Quaternion AngleAxis(float degrees, const Vector3& axis);
// The shortest rotation taking `from` onto `to`; opposite vectors turn 180 degrees about an axis as
// close to +Y as possible. A zero vector gives the identity.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Turns +Z onto `forward` with +Y as close to `up` as possible. When forward is parallel to up the
// result is the shortest turn from +Z onto forward; a zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0.0f, 1.0f, 0.0f));

// Both take the shorter way round; the clamped forms clamp t to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Normalised linear interpolation.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);

Quaternion Inverse(const Quaternion& rotation);
float Dot(const Quaternion& a, const Quaternion& b);
// The angle in degrees of the rotation taking a to b, [0, 180].
float Angle(const Quaternion& a, const Quaternion& b);
// Turns from `from` towards `to` by at most maxDegrees, without passing it.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

}  // namespace engine::Quat
