/*
 * Turns clicks and submits into one press, which raises the code's event before the designer's
 * calls, and adds a timed pressed look after a submit.
 */
#include "engine/Widgets/Button.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_DEFINE_FIELDS(Button)
CAMPER_REGISTER_TYPE(Button)

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
    _onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
    // The click may have switched the button off or away.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    DoStateTransition(SelectionState::Pressed, false);
    // Ends the earlier wait, which would otherwise run out first and cut this pressed look short.
    StopRoutine(_pressedLook);
    _pressedLook = StartRoutine(ShowPressedAWhile());
}

Routine Button::ShowPressedAWhile() {
    co_await RealSeconds(Colors().fadeDuration);
    EvaluateAndTransitionToSelectionState();
}

}  // namespace engine
