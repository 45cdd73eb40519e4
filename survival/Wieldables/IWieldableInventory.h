#pragma once

#include "character/Character/ICharacter.h"
#include "character/Character/ICharacterComponent.h"
#include "engine/Core/Event.h"
#include "survival/Wieldables/NullCharacterPart.h"

// The character's hotbar over the holster container.
class IWieldableInventory : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IWieldableInventory)

public:
    // The selected holster slot; -1 for none.
    virtual int SelectedIndex() const = 0;
    // Clamps the index to -1..holster capacity - 1, selects it and equips that slot's wieldable (empty
    // hands for -1 or an empty slot).
    virtual void SelectAtIndex(int index) = 0;
    // Puts the selected slot's active wieldable away and drops its item, when the controller is idle
    // or forceDrop is set; otherwise nothing.
    virtual void DropWieldable(bool forceDrop = false) = 0;

    // The new index, raised only when it changed.
    engine::Event<int> SelectedIndexChanged;

    // The character's hotbar, or the stand-in with nothing selected.
    static IWieldableInventory& Of(const ICharacter& character);
};

class NullWieldableInventory final : public NullCharacterPart<NullWieldableInventory>, public IWieldableInventory {
public:
    int SelectedIndex() const override { return -1; }
    void SelectAtIndex(int) override {}
    void DropWieldable(bool) override {}
};

inline IWieldableInventory& IWieldableInventory::Of(const ICharacter& character) {
    if (auto* inventory = character.GetCC<IWieldableInventory>()) return *inventory;
    return NullWieldableInventory::Instance();
}
