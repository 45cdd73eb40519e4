/*
 * Turns a fall impact reported by the motor into a dip on the motion's springs. An impact above
 * the minimum speed rewinds the clock and sets a strength of at most 1, which scales the curves
 * while UpdateMotion advances the clock. A strength of 0 or less means idle; the end of the curves
 * brings that state back and zeroes the targets.
 */
#include "character/Motion/LandMotion.h"

#include <algorithm>
#include <cmath>

#include "character/Motion/AdjustSprings.h"
#include "character/Motion/CurvesPlayback.h"
#include "character/Movement/IMotorCC.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(LandMotion)

namespace {
// A time past any landing curve: nothing plays until the next impact.
constexpr float STOPPED_TIME = 100.0f;
}  // namespace

void LandMotion::OnBehaviourEnable(ICharacter& character) {
    if (IMotorCC* motor = character.GetCC<IMotorCC>()) motor->FallImpact.Add(this, &LandMotion::OnFallImpact);
}

void LandMotion::OnBehaviourDisable(ICharacter& character) {
    if (IMotorCC* motor = character.GetCC<IMotorCC>())
        motor->FallImpact.Remove(this, &LandMotion::OnFallImpact);
}

void LandMotion::OnDataChanged(CurvesMotionData* data) {
    AdjustSprings(*this, data);
}

void LandMotion::OnFallImpact(float landSpeed) {
    const float speed = std::abs(landSpeed);
    // The negated comparison turns away a NaN speed as well.
    if (!(speed > _minLandSpeed)) return;
    // An impact during a dip restarts the curves with the new strength.
    _currentFallTime = 0.0f;
    // A max speed of 0 or less from a file makes every landing that passes the minimum a full one.
    _landSpeedFactor = _maxLandSpeed > 0.0f ? std::clamp(speed / _maxLandSpeed, 0.0f, 1.0f) : 1.0f;
}

void LandMotion::UpdateMotion(float deltaTime) {
    const CurvesMotionData* data = Record();
    // Parking the clock keeps a dip cut short by missing data from resuming where it stopped.
    if (!data || !(_landSpeedFactor > 0.0f)) {
        _currentFallTime = STOPPED_TIME;
        return;
    }
    // At the default limits an impact of 5.5 m/s gives 5.5 / 11 = 0.5, so position curves are
    // scaled by 0.01 and rotation curves by 2.5.
    const float f = _landSpeedFactor;
    const bool playing = PlayCurvesAt(*this, *data, _currentFallTime, glm::vec3(f * POSITION_FORCE_MOD),
                                      glm::vec3(f * ROTATION_FORCE_MOD));
    _currentFallTime += deltaTime;
    if (playing) return;
    _landSpeedFactor = -1.0f;
    SetTargetPosition(glm::vec3(0));
    SetTargetRotation(glm::vec3(0));
}

CAMPER_DEFINE_FIELDS(LandMotion)
