#pragma once

#include <functional>

#include "character/Character/ICharacter.h"
#include "character/Character/ICharacterComponent.h"
#include "survival/Wieldables/NullCharacterPart.h"

// Hand-held items are built by the wieldables layer; here they are only named.
class IWieldable;

// The character's wieldables controller: puts the held item away and takes another out.
class IWieldableControllerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IWieldableControllerCC)

public:
    static constexpr float MIN_HOLSTER_SPEED = 0.25f;
    static constexpr float MAX_HOLSTER_SPEED = 5.0f;

    // Pushes the wieldable (null for empty hands) on top of the equip stack, putting the held one away
    // at the holster speed (clamped to 0.25..5). False when the wieldable is not registered with the
    // controller or already on top.
    virtual bool TryEquipWieldable(IWieldable* wieldable, float holsterSpeed = 1.0f,
                                   std::function<void()> callback = {}) = 0;

    // The character's controller, or the stand-in that equips nothing.
    static IWieldableControllerCC& Of(const ICharacter& character);
};

class NullWieldableControllerCC final : public NullCharacterPart<NullWieldableControllerCC>,
                                        public IWieldableControllerCC {
public:
    bool TryEquipWieldable(IWieldable*, float, std::function<void()>) override { return false; }
};

inline IWieldableControllerCC& IWieldableControllerCC::Of(const ICharacter& character) {
    if (auto* controller = character.GetCC<IWieldableControllerCC>()) return *controller;
    return NullWieldableControllerCC::Instance();
}
