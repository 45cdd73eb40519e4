#include "survival/Interaction/FPSInteractionInput.h"

#include "engine/Content/TypeRegistry.h"
#include "engine/Input/Input.h"
#include "foundation/Utilities/CoroutineUtils.h"

using engine::Input;

CAMPER_REGISTER_TYPE(FPSInteractionInput)

void FPSInteractionInput::OnBehaviourStart(ICharacter& character) {
    _interaction = character.GetCC<IInteractionHandlerCC>();
}

void FPSInteractionInput::OnEnable() {
    PlayerInputBehaviour::OnEnable();
    // The handler is found when this input starts, which may come after this first enable.
    CoroutineUtils::StopCoroutine(this, _pendingEnable);
    _pendingEnable = CoroutineUtils::InvokeNextFrame(this, [this] {
        if (IInteractionHandlerCC* handler = _interaction.Get()) handler->SetInteractionEnabled(true);
    });
    StartInputRoutine();
}

void FPSInteractionInput::OnDisable() {
    PlayerInputBehaviour::OnDisable();
    CoroutineUtils::StopCoroutine(this, _pendingEnable);
    if (IInteractionHandlerCC* handler = _interaction.Get()) {
        handler->StopInteraction();
        handler->SetInteractionEnabled(false);
    }
    inInteraction = false;
}

void FPSInteractionInput::UpdateInput() {
    IInteractionHandlerCC* handler = _interaction.Get();
    if (!handler) return;
    if (inInteraction) {
        if (!Input::GetKeyUp(engine::Key::E)) return;
        handler->StopInteraction();
        inInteraction = false;
    }
    if (Input::GetKeyDown(engine::Key::E)) {
        handler->StartInteraction();
        // Also after a refusal: the key is let go of before the next try.
        inInteraction = true;
    }
}
