/*
 * Runs ray and sphere queries with the motor's own collision mask. The mask is read on each call,
 * so a changed mask applies from the next query on.
 */
#include "character/Movement/CharacterMotorExtensions.h"

#include "foundation/Utilities/PhysicsUtils.h"

bool CharacterMotorExtensions::Raycast(const IMotorCC& motor, const engine::Ray& ray, float distance) {
    engine::RaycastHit hit;
    // The hit is dropped here; callers who need the contact use the overload below.
    return Raycast(motor, ray, distance, hit);
}

bool CharacterMotorExtensions::Raycast(const IMotorCC& motor, const engine::Ray& ray, float distance,
                                       engine::RaycastHit& hit) {
    return PhysicsUtils::RaycastOptimized(ray, distance, hit, motor.CollisionMask(), nullptr,
                                          PhysicsUtils::Triggers::Ignore);
}

bool CharacterMotorExtensions::SphereCast(const IMotorCC& motor, const engine::Ray& ray, float radius,
                                          float distance) {
    return PhysicsUtils::SphereCastOptimized(ray, radius, distance, motor.CollisionMask(), nullptr,
                                             PhysicsUtils::Triggers::Ignore);
}
