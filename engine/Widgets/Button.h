#pragma once

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Routines/Routine.h"
#include "engine/Widgets/Selectable.h"

namespace engine {

// A control that does something when clicked with the primary button or submitted (the submit key on
// the selected button, which also flashes its pressed look), while active and interactable: it raises
// `onClick`, then the designer's calls.
class Button final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    CAMPER_FIELDS(Button, Selectable, _onClick)

public:
    Event<> onClick;
    // The designer's calls, raised after `onClick`.
    DesignerEvent& OnClickCalls() { return _onClick; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Press();
    Routine ShowPressedAWhile();

    DesignerEvent _onClick;
    RoutineHandle _pressedLook;
};

}  // namespace engine
