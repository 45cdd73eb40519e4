#pragma once

#include "character/Character/ICharacterComponent.h"
#include "engine/Core/Event.h"
#include "survival/Interaction/IHoverable.h"

// The character part that finds what the player looks at and uses it; the prompt and the crosshair
// listen to its events.
class IInteractionHandlerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IInteractionHandlerCC)

public:
    // Only an enabled handler looks at the world.
    virtual bool InteractionEnabled() const = 0;
    virtual void SetInteractionEnabled(bool enabled) = 0;
    // Null when nothing usable is in view.
    virtual IHoverable* Hoverable() const = 0;

    // Raised with the new hovered object, null included.
    engine::Event<IHoverable*> HoverableInViewChanged;
    // Raised with the hold progress, 0 to 1, on every report.
    engine::Event<float> InteractProgressChanged;
    engine::Event<bool> InteractionEnabledChanged;

    // Uses the hovered object, at once or after its hold; nothing while an interaction runs.
    virtual void StartInteraction() = 0;
    // Cancels the running interaction; nothing without one.
    virtual void StopInteraction() = 0;
};
