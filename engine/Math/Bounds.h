#pragma once

#include "engine/Math/Types.h"

namespace engine {

// Axis-aligned box stored as centre and half-size. Note the constructor takes the full size.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    Bounds() = default;
    Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max);

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    void SetSize(const Vector3& size) { extents = size * 0.5f; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Points on the faces count as inside.
    bool Contains(const Vector3& point) const;
    // Touching faces count as intersecting.
    bool Intersects(const Bounds& other) const;

    // Grows the box just enough to include the point / the other box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);

    // The point itself when inside, otherwise the nearest point on the surface.
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;

    // Grows the size (not the extents) by `amount` on every axis.
    void Expand(float amount);
    void Expand(const Vector3& amount);

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
