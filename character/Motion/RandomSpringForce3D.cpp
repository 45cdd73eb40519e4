/*
 * Draws each axis on its own between its two bounds, so one impulse can mix flipped and unflipped
 * axes.
 */
#include "character/Motion/RandomSpringForce3D.h"

#include "engine/Math/Random.h"

RandomSpringForce3D::operator SpringForce3D() const {
    glm::vec3 force;
    for (int axis = 0; axis < 3; ++axis) {
        force[axis] = engine::Random::Range(MinForce[axis], MaxForce[axis]);
        if (RandomSign && engine::Random::Range(-100, 100) < 0) force[axis] = -force[axis];
    }
    return SpringForce3D(force, Duration);
}
