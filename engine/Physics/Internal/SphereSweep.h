#pragma once

// Internal to engine/Physics: a sphere swept against a box or the triangles of a height field or a
// mesh, worked out exactly instead of by Bullet's iterative convex cast, which costs many times more.

#include <btBulletDynamicsCommon.h>

namespace engine {

// The first touch of a swept sphere, world space.
struct SphereSweepHit {
    // Of the way from the start to the end, 0 to 1.
    float fraction = 1.0f;
    // Where the sphere meets the triangle.
    btVector3 point{0, 0, 0};
    // Unit, out of the triangle towards the sphere's centre.
    btVector3 normal{0, 1, 0};
};

// Whether a shape is swept here: boxes, height fields and meshes; others go through Bullet's cast.
bool SweepsExactly(const btCollisionShape& shape);

// Sweeps a sphere of `radius` from `from` to `to` (its centre, world space) against a shape that
// SweepsExactly takes, placed at `shapeToWorld`: faces, edges and corners alike, a mesh's triangles
// from either side. Returns true and fills `hit` when it touches before `hit.fraction`. A sphere
// already touching the shape where it starts counts as a touch at 0 only when it moves further in.
bool SweepSphere(const btCollisionShape& shape, const btTransform& shapeToWorld, const btVector3& from,
                 const btVector3& to, float radius, SphereSweepHit& hit);

}  // namespace engine
