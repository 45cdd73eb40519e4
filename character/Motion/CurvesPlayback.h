#pragma once

#include <glm/glm.hpp>

#include "character/Motion/CurvesMotionData.h"
#include "character/Motion/MotionBehaviour.h"

// One frame of a one-shot curve motion (a jump, a landing) at `time` into it: each curve set still
// running sets its target, the position converted from world space into the local space of the
// mixer's target and both scaled per axis. False once neither curve set runs at `time`.
bool PlayCurvesAt(MotionBehaviour& motion, const CurvesMotionData& data, float time,
                  const glm::vec3& positionScale, const glm::vec3& rotationScale);
