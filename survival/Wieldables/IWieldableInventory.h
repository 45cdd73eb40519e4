#pragma once

#include <cstdint>

#include "character/Character/ICharacter.h"
#include "character/Character/ICharacterComponent.h"
#include "engine/Core/Event.h"
#include "survival/Wieldables/NullCharacterPart.h"

class IWieldable;

// The character's hotbar over the holster container: the selected slot's item is in the hands.
class IWieldableInventory : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IWieldableInventory)

public:
    // The selected holster slot; -1 for none.
    virtual int SelectedIndex() const = 0;
    // The selection before the last change; -1 for none.
    virtual int PreviousIndex() const = 0;
    // The new index, raised only when it changed.
    engine::Event<int> SelectedIndexChanged;

    // Clamps the index to -1..holster capacity - 1, selects it and equips that slot's wieldable (empty
    // hands for -1 or an empty slot). Selecting the selected slot again only brings its wieldable back
    // when something else took the hands.
    virtual void SelectAtIndex(int index) = 0;
    // Puts the selected slot's wieldable away and drops its item, when it is in the hands and the
    // controller is idle or forceDrop is set; otherwise nothing.
    virtual void DropWieldable(bool forceDrop = false) = 0;
    // The wieldable kept for that item kind (maybe still a template's), or null.
    virtual IWieldable* GetWieldableWithId(int32_t itemId) = 0;
    // The registered instance for that item kind, made on first ask; null when the kind has none.
    virtual IWieldable* GetWieldableInstanceWithId(int32_t itemId) = 0;

    // The character's hotbar, or the stand-in with nothing selected.
    static IWieldableInventory& Of(const ICharacter& character);
};

class NullWieldableInventory final : public NullCharacterPart<NullWieldableInventory>,
                                     public IWieldableInventory {
public:
    int SelectedIndex() const override { return -1; }
    int PreviousIndex() const override { return -1; }
    void SelectAtIndex(int) override {}
    void DropWieldable(bool) override {}
    IWieldable* GetWieldableWithId(int32_t) override { return nullptr; }
    IWieldable* GetWieldableInstanceWithId(int32_t) override { return nullptr; }
};

inline IWieldableInventory& IWieldableInventory::Of(const ICharacter& character) {
    if (auto* inventory = character.GetCC<IWieldableInventory>()) return *inventory;
    return NullWieldableInventory::Instance();
}
