#pragma once

#include <functional>

#include "character/Character/ISceneBehaviour.h"
#include "engine/Core/Event.h"

class ICharacter;
class IInteractable;

using InteractEventHandler = std::function<void(IInteractable& interactable, ICharacter& character)>;

// The used face of a world object: whether it can be used now, how long the use key is held for it, and
// the event of its use.
class IInteractable : public virtual ISceneBehaviour {
public:
    // Up to this hold a press uses the object at once.
    static constexpr float INSTANT_HOLD_DURATION = 0.01f;

    virtual bool InteractionEnabled() const = 0;
    // Seconds of game time the use key is held before the object is used.
    virtual float HoldDuration() const = 0;

    engine::Event<IInteractable&, ICharacter&> Interacted;

    virtual void OnInteract(ICharacter& character) = 0;
};
