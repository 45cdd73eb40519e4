#pragma once

#include "character/Motion/GeneralDataMotion.h"
#include "character/Movement/IMotorCC.h"

// The sway of moving sideways and forwards, following the character's velocity as this motion's
// object sees it.
class StrafeMotion final : public GeneralDataMotion<SwayMotionData, &GeneralMotionData::Strafe> {
public:
    static constexpr float POSITION_FORCE_MOD = 0.01f;

    void UpdateMotion(float deltaTime) override;

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnDataChanged(SwayMotionData* data) override;

private:
    engine::Ref<IMotorCC> _motor;
};
