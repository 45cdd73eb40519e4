/*
 * Forwards the use and hover events of the interactable on the same object to designer events.
 * OnStart subscribes and keeps the tokens, which OnDestroy uses to unsubscribe.
 */
#include "survival/Interaction/InteractableEvents.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"

CAMPER_REGISTER_TYPE(InteractableEvents)

void InteractableEvents::OnStart() {
    IHoverableInteractable* interactable = GetComponent<IHoverableInteractable>();
    if (!interactable) {
        engine::Log::Error("InteractableEvents needs an interactable on the same object.", &GetSceneObject());
        return;
    }
    _interactable = interactable;
    // The listeners capture this component, so they must be removed before it goes.
    _interacted = interactable->Interacted.Add([this](IInteractable&, ICharacter&) { _onInteract.Invoke(); });
    _hoverStarted = interactable->HoverStarted.Add([this](IHoverable&, ICharacter&) { _onHoverStart.Invoke(); });
    _hoverEnded = interactable->HoverEnded.Add([this](IHoverable&, ICharacter&) { _onHoverEnd.Invoke(); });
}

void InteractableEvents::OnDestroy() {
    IHoverableInteractable* interactable = _interactable.Get();
    // Null when no interactable was found at the start or it was destroyed first; there is then
    // nothing to unsubscribe from.
    if (!interactable) return;
    interactable->Interacted.Remove(_interacted);
    interactable->HoverStarted.Remove(_hoverStarted);
    interactable->HoverEnded.Remove(_hoverEnded);
    _interactable = nullptr;
}

CAMPER_DEFINE_FIELDS(InteractableEvents)
