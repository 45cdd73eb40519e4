/*
 * Connects the mouse axes to the look handler found at start: UpdateInput hands over a callback,
 * and the handler calls it when it needs input.
 */
#include "character/Camera/FPSLookInput.h"

#include "engine/Content/TypeRegistry.h"
#include "engine/Input/Input.h"

using engine::Input;

CAMPER_REGISTER_TYPE(FPSLookInput)

void FPSLookInput::OnBehaviourStart(ICharacter& character) {
    _lookHandler = character.GetCC<ILookHandlerCC>();
}

void FPSLookInput::OnEnable() {
    PlayerInputBehaviour::OnEnable();
    StartInputRoutine();
}

void FPSLookInput::UpdateInput() {
    // By handle: the handler may outlive this behaviour, and then it reads no input.
    if (ILookHandlerCC* handler = _lookHandler.Get())
        handler->SetLookInput([self = engine::Ref<FPSLookInput>(this)] {
            FPSLookInput* input = self.Get();
            return input ? input->GetInput() : engine::Vector2(0.0f);
        });
}

engine::Vector2 FPSLookInput::GetInput() {
    if (!IsActiveAndEnabled()) return engine::Vector2(0.0f);
    _lookInputCF = {Input::GetAxis(Input::MOUSE_X), Input::GetAxis(Input::MOUSE_Y)};
    // Swapped because the handler takes pitch in x and yaw in y: a mouse move of 3 across and 1 up
    // returns (1, 3).
    return {_lookInputCF.y, _lookInputCF.x};
}
