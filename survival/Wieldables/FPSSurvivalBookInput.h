#pragma once

#include "character/Input/PlayerInputBehaviour.h"

// The player's input for the survival book. Putting the book away, and every disable of this input,
// writes the backpack into the player state as the saved item list.
class FPSSurvivalBookInput : public PlayerInputBehaviour {
public:
    // The occupied slots of the inventory's first container, in slot order, as {"itemId", "stackCount"}
    // objects; nothing without a character, an inventory or a container.
    void SaveInventory();

protected:
    void OnBehaviourDisable(ICharacter& character) override;
};
