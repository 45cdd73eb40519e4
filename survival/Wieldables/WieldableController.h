#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "character/Character/CharacterBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "engine/Routines/Routine.h"
#include "survival/Wieldables/IWieldable.h"
#include "survival/Wieldables/IWieldableControllerCC.h"

class Wieldable;

// Owns the character's wieldables: a registry of those it knows, all hanging under one parent, and
// the equip stack whose top should be in the hands. Every request only edits the stack; a single
// switch routine then holsters what is held and equips the top, one wieldable at a time, reading the
// top afresh at every step, so the latest request wins. A switch cut short by the character's object
// going inactive is settled and switches again on the next request or the next activation.
class WieldableController : public CharacterBehaviour, public IWieldableControllerCC {
    CAMPER_FIELDS(WieldableController, CharacterBehaviour, _spawnRoot, _defaultWieldable)

public:
    struct WieldableEntry {
        // 0 for empty hands; otherwise drawn afresh for every push, so a re-push is a new request.
        int32_t UniqueId = 0;
        engine::Ref<IWieldable> Wieldable;
        std::function<void()> EquipCallback;
    };

    static constexpr float UNREGISTER_HOLSTER_SPEED = 1.35f;
    static constexpr std::string_view NULL_NAME = "Null";

    WieldableController();
    ~WieldableController() override;

    IWieldable* ActiveWieldable() const override;
    WieldableControllerState State() const override { return _state; }
    engine::Transform* WieldableParent() override;

    bool TryEquipWieldable(IWieldable* wieldable, float holsterSpeed = 1.0f,
                           std::function<void()> callback = {}) override;
    bool TryHolsterWieldable(IWieldable* wieldable, float holsterSpeed = 1.0f) override;
    void HolsterAll() override;
    IWieldable* RegisterWieldable(IWieldable* wieldable) override;
    void UnregisterWieldable(IWieldable* wieldable, bool destroy) override;

    bool IsRegistered(const IWieldable* wieldable) const;
    const std::vector<WieldableEntry>& EquipStack() const { return _equipStack; }
    size_t RegisteredCount() const { return _registeredWieldables.size(); }
    bool IsSwitching() const { return _switching; }
    float HolsterSpeed() const { return _holsterSpeed; }

    void SetSpawnRoot(engine::Transform* root) { _spawnRoot = root; }
    void SetDefaultWieldable(Wieldable* wieldable);
    // Where fresh entry ids come from; a uniform draw over the whole 32-bit range unless replaced.
    void SetUniqueIdSource(std::function<int32_t()> source) { _idSource = std::move(source); }

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnBehaviourEnable(ICharacter& character) override;

private:
    class SwitchRun;

    void EnsureStackBase();
    ICharacter* OwnerCharacter() const;
    bool CheckRegistered(const IWieldable* wieldable) const;
    int32_t NewUniqueId() const;
    void StartSwitchIfActive();
    void SettleCutSwitch();
    engine::Routine C_Switch();
    const WieldableEntry& Top() const { return _equipStack.back(); }
    void DropDeadEntries();

    engine::Ref<engine::Transform> _spawnRoot;
    engine::Ref<Wieldable> _defaultWieldable;
    std::vector<engine::Ref<IWieldable>> _registeredWieldables;
    std::vector<WieldableEntry> _equipStack;
    WieldableControllerState _state = WieldableControllerState::None;
    engine::RoutineHandle _updateCoroutine;
    engine::Ref<IWieldable> _activeWieldable;
    engine::Ref<IWieldable> _nullWieldable;
    int32_t _activeWieldableId = 0;
    float _holsterSpeed = 1.0f;
    // From the first step of the switch routine to its end, however it ends.
    bool _switching = false;
    // The switch routine ended before its work was done (its object went inactive).
    bool _switchCut = false;
    std::function<int32_t()> _idSource;
};
