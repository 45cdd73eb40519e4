#pragma once

#include <cstdint>
#include <functional>

#include "character/Character/ICharacter.h"
#include "character/Character/ICharacterComponent.h"
#include "engine/Core/Event.h"
#include "survival/Wieldables/NullCharacterPart.h"

class IWieldable;

enum class WieldableControllerState : int32_t { None = 0, Equipping = 1, Holstering = 2 };

// The character's wieldables controller, the only thing that equips or holsters a wieldable. Callers
// push what should be in the hands onto its equip stack, or take it off again; one switch at a time
// brings the hands in line with the top of the stack.
class IWieldableControllerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IWieldableControllerCC)

public:
    static constexpr float MIN_HOLSTER_SPEED = 0.25f;
    static constexpr float MAX_HOLSTER_SPEED = 5.0f;

    // Null while switching and while the hands are empty.
    virtual IWieldable* ActiveWieldable() const = 0;
    virtual WieldableControllerState State() const = 0;
    // Where registered wieldables hang; null for the stand-in.
    virtual engine::Transform* WieldableParent() = 0;

    // Raised in this order during a switch, with the wieldable itself (empty hands included).
    engine::Event<IWieldable*> HolsteringStarted;
    engine::Event<IWieldable*> HolsteringStopped;
    engine::Event<IWieldable*> EquippingStarted;
    engine::Event<IWieldable*> EquippingStopped;

    // Pushes the wieldable (null for empty hands) on top of the equip stack, putting the held one away
    // at the holster speed (clamped to 0.25..5). The callback runs the frame after the wieldable starts
    // equipping. False when the wieldable is not registered or already on top.
    virtual bool TryEquipWieldable(IWieldable* wieldable, float holsterSpeed = 1.0f,
                                   std::function<void()> callback = {}) = 0;
    // Takes the wieldable's entry off the stack; when it was on top, the one below comes back. False
    // when it has no entry (empty hands' first entry is never taken off).
    virtual bool TryHolsterWieldable(IWieldable* wieldable, float holsterSpeed = 1.0f) = 0;
    // Empties the stack down to empty hands.
    virtual void HolsterAll() = 0;
    // The registered instance: a template is instantiated under the wieldable parent, a scene object is
    // moved there. Use the instance returned.
    virtual IWieldable* RegisterWieldable(IWieldable* wieldable) = 0;
    // Puts it away when it is in the hands and forgets it, destroying its object when asked.
    virtual void UnregisterWieldable(IWieldable* wieldable, bool destroy) = 0;

    // The character's controller, or the stand-in that equips nothing.
    static IWieldableControllerCC& Of(const ICharacter& character);
};

class NullWieldableControllerCC final : public NullCharacterPart<NullWieldableControllerCC>,
                                        public IWieldableControllerCC {
public:
    IWieldable* ActiveWieldable() const override { return nullptr; }
    WieldableControllerState State() const override { return WieldableControllerState::None; }
    engine::Transform* WieldableParent() override { return nullptr; }
    bool TryEquipWieldable(IWieldable*, float, std::function<void()>) override { return false; }
    bool TryHolsterWieldable(IWieldable*, float) override { return false; }
    void HolsterAll() override {}
    IWieldable* RegisterWieldable(IWieldable* wieldable) override { return wieldable; }
    void UnregisterWieldable(IWieldable*, bool) override {}
};

inline IWieldableControllerCC& IWieldableControllerCC::Of(const ICharacter& character) {
    if (auto* controller = character.GetCC<IWieldableControllerCC>()) return *controller;
    return NullWieldableControllerCC::Instance();
}
