#pragma once

#include <string_view>

#include "character/Character/ICharacter.h"
#include "engine/Core/Behaviour.h"
#include "survival/UI/ISlotUnlockManager.h"

// The scene's backpack-size keeper: the first container of the character's inventory is the backpack,
// and its slot count and weight limit are the player's saved ones.
class SlotUnlockManager : public engine::Behaviour, public ISlotUnlockManager {
public:
    static constexpr std::string_view AUTO_CREATED_SUFFIX = "_AutoCreated";

    // Sets the backpack's capacity to the saved backpack capacity, and its weight limit and the
    // inventory's weight limit to the saved backpack weight. Nothing for a character without an
    // inventory or containers. Items a smaller backpack cannot keep go to the other containers, and
    // what fits nowhere is dropped into the world rather than lost.
    void Initialize(ICharacter& character) override;

    ICharacter* Character() const { return _character.Get(); }

private:
    // Null again once the character it restored is destroyed; the manager may stay for the next one.
    engine::Ref<ICharacter> _character;
};
