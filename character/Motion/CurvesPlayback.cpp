/*
 * Samples both curve sets at one time and hands the results to the motion as spring targets.
 */
#include "character/Motion/CurvesPlayback.h"

#include "engine/Core/Transform.h"

bool PlayCurvesAt(MotionBehaviour& motion, const CurvesMotionData& data, float time,
                  const glm::vec3& positionScale, const glm::vec3& rotationScale) {
    bool playing = false;
    // The sets end independently: with 0.3 s of position and 0.5 s of rotation, time 0.4 sets only
    // the rotation and still returns true.
    if (data.PositionCurves().Duration() > time) {
        glm::vec3 value = data.PositionCurves().Evaluate(time);
        IMotionMixer* mixer = motion.MotionMixer();
        if (engine::Transform* target = mixer ? mixer->TargetTransform() : nullptr)
            value = target->InverseTransformVector(value);
        motion.SetTargetPosition(value * positionScale);
        playing = true;
    }
    if (data.RotationCurves().Duration() > time) {
        motion.SetTargetRotation(data.RotationCurves().Evaluate(time) * rotationScale);
        playing = true;
    }
    return playing;
}
