#pragma once

#include "character/Character/IFPSCharacter.h"
#include "character/Character/Player.h"
#include "character/Movement/MovementCallback.h"

// The first-person player, which also hands out its shake handler and the head and hands motion
// mixers and motion data handlers.
class FPSPlayer final : public Player, public IFPSCharacter {
    CAMPER_FIELDS(FPSPlayer, Player, _shakeHandler, _headMotionMixer, _headMotionDataHandler, _handsMotionMixer,
                  _handsMotionDataHandler)

public:
    // The one set in the editor, else the first part on the character's active tree serving
    // IShakeHandler; null when neither.
    IShakeHandler* ShakeHandler() const override;
    IMotionMixer* HeadMotionMixer() const override { return _headMotionMixer.Get(); }
    IMotionMixer* HandsMotionMixer() const override { return _handsMotionMixer.Get(); }
    IMotionDataHandler* HeadMotionDataHandler() const override { return _headMotionDataHandler.Get(); }
    IMotionDataHandler* HandsMotionDataHandler() const override { return _handsMotionDataHandler.Get(); }

protected:
    // While enabled, every state the movement controller enters is passed to the head's and then the
    // hands' motion data handlers.
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStateEntered(MovementStateType state);

    MovementStateCallback _stateEntered;

    // The parts of the first-person rig, set in the editor; the shake handler may be left to be found.
    engine::Ref<IShakeHandler> _shakeHandler;
    engine::Ref<IMotionMixer> _headMotionMixer;
    engine::Ref<IMotionDataHandler> _headMotionDataHandler;
    engine::Ref<IMotionMixer> _handsMotionMixer;
    engine::Ref<IMotionDataHandler> _handsMotionDataHandler;
};
