/*
 * Stores an origin and a direction, passing each direction it is given through SetDirection so
 * that GetPoint can measure in plain distance.
 */
#pragma once

#include "engine/Math/Types.h"

namespace engine {

// A half-line. The direction is kept normalised; a zero direction stays zero.
class Ray {
public:
    Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : _origin(origin) { SetDirection(direction); }

    const Vector3& Origin() const { return _origin; }
    const Vector3& Direction() const { return _direction; }
    void SetOrigin(const Vector3& origin) { _origin = origin; }
    void SetDirection(const Vector3& direction) {
        const float length = glm::length(direction);
        _direction = length > 0.0f ? direction / length : Vector3(0.0f);
    }

    // A negative distance gives a point behind the origin; with a zero direction the result is the
    // origin itself.
    Vector3 GetPoint(float distance) const { return _origin + _direction * distance; }

private:
    Vector3 _origin{0.0f};
    Vector3 _direction{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
