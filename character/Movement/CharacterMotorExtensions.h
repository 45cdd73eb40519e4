#pragma once

#include "character/Movement/IMotorCC.h"
#include "engine/Math/Ray.h"
#include "engine/Physics/RaycastHit.h"

// Queries on a motor's collision layers, and collision-flag tests. The casts ignore triggers and go
// through the shared buffers of PhysicsUtils.
class CharacterMotorExtensions {
public:
    // True when every bit of `flag` is set in `flags`.
    static bool Has(engine::CollisionFlags flags, engine::CollisionFlags flag) { return engine::HasFlags(flags, flag); }

    static bool Raycast(const IMotorCC& motor, const engine::Ray& ray, float distance);
    static bool Raycast(const IMotorCC& motor, const engine::Ray& ray, float distance, engine::RaycastHit& hit);
    static bool SphereCast(const IMotorCC& motor, const engine::Ray& ray, float radius, float distance);
};
