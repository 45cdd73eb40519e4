#pragma once

#include "character/Character/ICharacterComponent.h"

class ItemDefinition;

// The character part that makes items from the inventory's materials after a timed wait.
class ICraftingManagerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(ICraftingManagerCC)

public:
    virtual bool IsCrafting() const = 0;
    // Starts crafting one batch of the kind, or silently does nothing when it cannot.
    virtual void Craft(ItemDefinition* definition) = 0;
    // Stops the running craft through the timed-action overlay; nothing is taken.
    virtual void CancelCrafting() = 0;
};
