/*
 * Holds the springs at a side offset, a drop and a roll that follow the lean state. SetLeanState
 * stores the state and sends a one-off kick to another motion of the same mixer, while
 * UpdateMotion derives the targets from the stored state, so a changed lean percentage also takes
 * effect in the middle of a lean.
 */
#include "character/Motion/LeanMotion.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "character/Motion/MixerForceMotion.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(LeanMotion)

void LeanMotion::OnCreate() {
    MotionBehaviour::OnCreate();
    SetIgnoreParentMultiplier(true);
}

void LeanMotion::SetMaxLeanPercent(float percent) {
    // std::clamp would let NaN through, so it is caught first.
    _maxLeanPercent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 1.0f);
}

void LeanMotion::SetLeanState(BodyLeanState state) {
    // Without an additive force motion only the kick is dropped; the state still changes.
    if (AdditiveForceMotion* force = MixerForceMotion(*this, _additiveForce)) {
        const float p = _maxLeanPercent;
        force->AddPositionForce(_positionEnterForce, p * AdditiveForceMotion::POSITION_FORCE_MOD,
                                SpringType::FastSpring);
        // Returning to the centre reverses the rotation kick alone: at 0.5 it is scaled by 0.5 for
        // either side and by -0.5 for Center.
        force->AddRotationForce(_rotationEnterForce, state == BodyLeanState::Center ? -p : p,
                                SpringType::FastSpring);
    }
    _leanState = state;
}

void LeanMotion::UpdateMotion(float) {
    const float p = _maxLeanPercent;
    switch (_leanState) {
        case BodyLeanState::Left:
            // At half lean the defaults give x -0.175, y -0.1 and a roll of 6.5 degrees; the right
            // side mirrors x and the roll.
            SetTargetPosition(glm::vec3(-p * _leanSideOffset, -p * _leanHeightOffset, 0.0f));
            SetTargetRotation(glm::vec3(0.0f, 0.0f, p * _leanAngle));
            return;
        case BodyLeanState::Right:
            SetTargetPosition(glm::vec3(p * _leanSideOffset, -p * _leanHeightOffset, 0.0f));
            SetTargetRotation(glm::vec3(0.0f, 0.0f, -p * _leanAngle));
            return;
        case BodyLeanState::Center:
            if (RotationSpring.IsIdle()) return;
            SetTargetPosition(glm::vec3(0));
            SetTargetRotation(glm::vec3(0));
            return;
    }
    // Left, Right and Center all return above, so only another value gets here.
    throw std::out_of_range("lean state " + std::to_string(static_cast<int>(_leanState)) +
                            " is no BodyLeanState");
}

CAMPER_DEFINE_FIELDS(LeanMotion)
