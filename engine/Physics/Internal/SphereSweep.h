#pragma once

// Internal to engine/Physics: a sphere swept against the triangles of a height field or a mesh,
// worked out exactly instead of by Bullet's iterative convex cast, which costs a hundred times more.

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

// Whether a shape's triangles are swept here; other shapes go through Bullet's cast.
bool SweepsTriangles(const btCollisionShape& shape);

// Sweeps a sphere of `radius` from `from` to `to` (its centre, world space) against the triangles of
// the shape placed at `shapeToWorld`, faces, edges and corners alike, from either side. Returns true
// and fills `hit` when it touches before `hit.fraction`. A sphere already touching a triangle where it
// starts counts as a touch at 0 only when it moves further in.
bool SweepSphereTriangles(const btConcaveShape& shape, const btTransform& shapeToWorld, const btVector3& from,
                          const btVector3& to, float radius, SphereSweepHit& hit);

// The same against one triangle, in any one frame: the sphere's centre at `start + motion·t`.
// Updates `fraction`, `point` and `normal` when it touches before `fraction`.
bool SweepSphereTriangle(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& start,
                         const btVector3& motion, float radius, float& fraction, btVector3& point,
                         btVector3& normal);

}  // namespace engine
