/*
 * OnEnable records a starting position and a deadline; OnLateUpdate then probes, moves the object
 * and checks the deadline, so the last frame still snaps.
 */
#include "foundation/Utilities/SnapToGround.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "foundation/Utilities/PhysicsUtils.h"

CAMPER_REGISTER_TYPE(SnapToGround)

void SnapToGround::OnEnable() {
    if (!_root) _root = &GetTransform().Root();
    _position = _root->Position();
    _disableTimer = engine::Time::GameTime() + _disableDuration;
}

void SnapToGround::OnLateUpdate() {
    engine::Transform* root = _root.Get();
    if (root) {
        const glm::vec3 from = root->Position();
        // Starting 0.1 up still finds ground the root has sunk into slightly. With the default
        // reach of 0.3 the probe ends 0.2 below the root.
        const engine::Ray ray(from + glm::vec3(0.0f, 0.1f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f));
        engine::RaycastHit hit;
        glm::vec3 target = _position;
        if (PhysicsUtils::RaycastOptimized(ray, _maxDistance, hit, GROUND_MASK, root,
                                           PhysicsUtils::Triggers::Ignore))
            target = glm::vec3(from.x, hit.point.y + _targetDistance, from.z);
        // After a miss this writes the last position again, holding the object in place.
        GetTransform().SetPosition(target);
        _position = target;
    }
    if (engine::Time::GameTime() > _disableTimer) SetEnabled(false);
}

CAMPER_DEFINE_FIELDS(SnapToGround)
