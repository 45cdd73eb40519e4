/*
 * Implements what interactables share: setting a text tells listeners to refresh, and hover and
 * use calls are passed on as events carrying the object and the character.
 */
#include "survival/Interaction/InteractableBase.h"

#include "engine/Content/Serialization.h"

void InteractableBase::SetTitle(const std::string& title) {
    _interactTitle = title;
    DescriptionChanged.Raise();
}

void InteractableBase::SetDescription(const std::string& description) {
    _interactDescription = description;
    DescriptionChanged.Raise();
}

void InteractableBase::OnHoverStart(ICharacter& character) {
    HoverStarted.Raise(*this, character);
    Highlight(true);
}

void InteractableBase::OnHoverEnd(ICharacter& character) {
    HoverEnded.Raise(*this, character);
    Highlight(false);
}

void InteractableBase::OnInteract(ICharacter& character) {
    Interacted.Raise(*this, character);
}

void InteractableBase::Highlight(bool on) {
    // Looked up after the hover listeners ran, so an effect one of them sets is used in the same
    // hover.
    MaterialEffect* effect = _materialEffect.Get();
    if (!effect) return;
    if (on)
        effect->EnableEffect();
    else
        effect->DisableEffect();
}

CAMPER_DEFINE_FIELDS(InteractableBase)
