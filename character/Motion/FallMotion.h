#pragma once

#include "character/Motion/GeneralDataMotion.h"
#include "character/Movement/IMotorCC.h"

// The dip while the character falls (and the lift while it rises), following its vertical speed.
class FallMotion final : public GeneralDataMotion<SingleValueMotionData, &GeneralMotionData::Fall> {
    CAMPER_FIELDS(FallMotion, MotionBehaviour, _fallSpeedLimit)

public:
    static constexpr float POSITION_FORCE_MOD = 0.02f;
    static constexpr float ROTATION_FORCE_MOD = 2.0f;

    void UpdateMotion(float deltaTime) override;

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnDataChanged(SingleValueMotionData* data) override;

private:
    // Falling speed, m/s, beyond which the dip grows no further; rising speed is not limited.
    float _fallSpeedLimit = 10.0f;
    engine::Ref<IMotorCC> _motor;
};
