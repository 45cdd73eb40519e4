#pragma once

#include "character/Character/CharacterBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Routines/Routine.h"
#include "foundation/Input/IInputBehaviour.h"

// The base of the player's input behaviours, one per feature. The input manager switches them on and off
// by the active input context; they never decide that themselves. Each is created disabled and registers
// with the manager, which then sets it as the context says.
//
// A behaviour that reads its input every frame starts its polling routine with StartInputRoutine when it
// is enabled. The routine belongs to the object: one runs at most, it survives the behaviour being
// disabled (an object deactivation ends it, and the next enable starts it again), and it calls
// UpdateInput only while the behaviour is enabled, so a context that switches the behaviour off stops
// its input at once.
class PlayerInputBehaviour : public CharacterBehaviour, public IInputBehaviour {
    CAMPER_FIELDS(PlayerInputBehaviour, CharacterBehaviour, _enableMode)

public:
    bool Enabled() const override { return engine::Behaviour::Enabled(); }
    // Ignored once the component is destroyed.
    void SetEnabled(bool enabled) override;
    InputEnableMode EnableMode() const override { return _enableMode; }
    void SetEnableMode(InputEnableMode mode) { _enableMode = mode; }

protected:
    // Disables itself, then registers with the input manager, which sets it at once.
    void OnCreate() override;
    // Unregisters after the character's destroy step.
    void OnDestroy() override;

    // Starts the polling routine unless it already runs.
    void StartInputRoutine();
    // One frame of polling, while the behaviour is enabled.
    virtual void UpdateInput() {}

private:
    engine::Routine C_InputRoutine();

    // 0 based on context, 1 always, 2 never, 3 manual (InputEnableMode); the contexts decide by default.
    InputEnableMode _enableMode = InputEnableMode::BasedOnContext;

    engine::RoutineHandle _inputRoutine;
};
