#pragma once

#include "character/Motion/GeneralDataMotion.h"

// The dip of a landing, played from the landing curves after a hard enough fall impact, scaled by
// how hard it was.
class LandMotion final : public GeneralDataMotion<CurvesMotionData, &GeneralMotionData::Land> {
    CAMPER_FIELDS(LandMotion, MotionBehaviour, _minLandSpeed, _maxLandSpeed)

public:
    static constexpr float POSITION_FORCE_MOD = 0.02f;
    static constexpr float ROTATION_FORCE_MOD = 5.0f;

    void UpdateMotion(float deltaTime) override;

    // In [0, 1] while a landing plays; at most 0 otherwise.
    float LandSpeedFactor() const { return _landSpeedFactor; }
    void OnFallImpact(float landSpeed);

protected:
    void OnBehaviourEnable(ICharacter& character) override;
    void OnBehaviourDisable(ICharacter& character) override;
    void OnDataChanged(CurvesMotionData* data) override;

private:
    // Landing speed, m/s, at or below which nothing plays (a step down is no landing).
    float _minLandSpeed = 4.0f;
    // Landing speed, m/s, from which the dip plays at full strength.
    float _maxLandSpeed = 11.0f;
    float _currentFallTime = 0.0f;
    float _landSpeedFactor = 0.0f;
};
