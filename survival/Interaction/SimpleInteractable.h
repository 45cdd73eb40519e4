#pragma once

#include "survival/Interaction/InteractableBase.h"

// An interactable whose texts are terms, translated when it is hovered. Writing the current text again
// raises nothing, so a hover that translates to the same text leaves a shown prompt alone.
class SimpleInteractable final : public InteractableBase {
public:
    void SetTitle(const std::string& title) override;
    void SetDescription(const std::string& description) override;

    // The highlight first, then the texts translated, then HoverStarted.
    void OnHoverStart(ICharacter& character) override;
    // The highlight off, then HoverEnded.
    void OnHoverEnd(ICharacter& character) override;
};
