/*
 * Translates an interactable's title and description when it is hovered and writes them through
 * setters that drop a repeated text. Both hover calls switch the highlight before raising their
 * event, so listeners find it already changed.
 */
#include "survival/Interaction/SimpleInteractable.h"

#include "engine/Content/Localization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(SimpleInteractable)

void SimpleInteractable::SetTitle(const std::string& title) {
    if (title != Title()) InteractableBase::SetTitle(title);
}

void SimpleInteractable::SetDescription(const std::string& description) {
    if (description != Description()) InteractableBase::SetDescription(description);
}

void SimpleInteractable::OnHoverStart(ICharacter& character) {
    Highlight(true);
    // A text that is no term translates to nothing and stays as it is.
    if (std::string title = engine::Localization::TranslateOrEmpty(Title()); !title.empty()) SetTitle(title);
    if (std::string description = engine::Localization::TranslateOrEmpty(Description()); !description.empty()) {
        // Set even when the translation equals the current text, in which case SetDescription
        // below does nothing.
        SetTranslateDescription(true);
        SetDescription(description);
    }
    HoverStarted.Raise(*this, character);
}

void SimpleInteractable::OnHoverEnd(ICharacter& character) {
    Highlight(false);
    HoverEnded.Raise(*this, character);
}
