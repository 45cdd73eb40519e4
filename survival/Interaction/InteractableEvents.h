#pragma once

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "survival/Interaction/IHoverableInteractable.h"

// Turns the events of the interactable on the same object into the scene's designer events. The
// character is not passed on: designer calls take no character.
class InteractableEvents final : public engine::Behaviour {
    CAMPER_FIELDS(InteractableEvents, engine::Behaviour, _onInteract, _onHoverStart, _onHoverEnd)

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::DesignerEvent _onInteract;
    engine::DesignerEvent _onHoverStart;
    engine::DesignerEvent _onHoverEnd;

    engine::Ref<IHoverableInteractable> _interactable;
    engine::EventToken _interacted = 0, _hoverStarted = 0, _hoverEnded = 0;
};
