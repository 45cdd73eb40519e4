#pragma once

class ICharacter;

// Restores the backpack's unlocked size and carrying weight from the player state. The interface
// screens implement the unlocking itself; the inventory only needs the restore.
class ISlotUnlockManager {
public:
    virtual ~ISlotUnlockManager() = default;

    // Called by the character's inventory once its containers exist.
    virtual void Initialize(ICharacter& character) = 0;

    // The manager of the open scenes; one is made (a SlotUnlockManager) on first use when they have none.
    static ISlotUnlockManager& Instance();
};
