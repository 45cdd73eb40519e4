#pragma once

#include "character/Camera/ILookHandlerCC.h"
#include "character/Motion/GeneralDataMotion.h"

// The sway that follows the look input: the view or the hands trail a turn of the head.
class LookMotion final : public GeneralDataMotion<SwayMotionData, &GeneralMotionData::Look> {
public:
    static constexpr float POSITION_FORCE_MOD = 0.02f;

    void UpdateMotion(float deltaTime) override;

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnDataChanged(SwayMotionData* data) override;

private:
    engine::Ref<ILookHandlerCC> _lookHandler;
};
