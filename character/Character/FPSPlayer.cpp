#include "character/Character/FPSPlayer.h"

#include "character/Movement/IMovementControllerCC.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"

CAMPER_REGISTER_TYPE(FPSPlayer)

IShakeHandler* FPSPlayer::ShakeHandler() const {
    if (IShakeHandler* handler = _shakeHandler.Get()) return handler;
    // The shake handler is no component interface of its own, so it is looked for on the tree.
    return GetSceneObject().GetComponentInChildren<IShakeHandler>();
}

void FPSPlayer::OnEnable() {
    Player::OnEnable();
    if (GaveWay()) return;
    IMovementControllerCC* movement = nullptr;
    if (!TryGetCC(movement)) return;
    if (!_stateEntered) _stateEntered = [this](MovementStateType state) { OnStateEntered(state); };
    movement->AddStateTransitionListener(MovementStateType::None, _stateEntered, MovementStateTransitionType::Enter);
}

void FPSPlayer::OnDisable() {
    Player::OnDisable();
    if (GaveWay() || LocalPlayer() != this || !_stateEntered) return;
    if (IMovementControllerCC* movement = GetCC<IMovementControllerCC>())
        movement->RemoveStateTransitionListener(MovementStateType::None, _stateEntered,
                                                MovementStateTransitionType::Enter);
}

void FPSPlayer::OnStateEntered(MovementStateType state) {
    // The motion data handlers come with the procedural motion; until then there may be none.
    if (IMotionDataHandler* head = _headMotionDataHandler.Get()) head->SetStateType(state);
    if (IMotionDataHandler* hands = _handsMotionDataHandler.Get()) hands->SetStateType(state);
}

CAMPER_DEFINE_FIELDS(FPSPlayer)
