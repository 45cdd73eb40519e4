#pragma once

#include "engine/Content/FieldMacros.h"
#include "foundation/Input/IInputBehaviour.h"
#include "ui/Character/CharacterUIBehaviour.h"

// The base of the interface's input behaviours bound to the player's interface: a character interface part
// that the input contexts switch on and off like every other input behaviour.
class PlayerUIInputBehaviour : public CharacterUIBehaviour, public IInputBehaviour {
    CAMPER_FIELDS(PlayerUIInputBehaviour, CharacterUIBehaviour, _enableMode)

public:
    bool Enabled() const override { return engine::Behaviour::Enabled(); }
    void SetEnabled(bool enabled) override { engine::Behaviour::SetEnabled(enabled); }
    InputEnableMode EnableMode() const override { return _enableMode; }

protected:
    // Registers with the input manager after the base has registered with its interface root.
    void OnCreate() override;
    // Unregisters after the base has let go of its root.
    void OnDestroy() override;

private:
    // 0 based on context, 1 always, 2 never, 3 manual (InputEnableMode); the contexts decide by default.
    InputEnableMode _enableMode = InputEnableMode::BasedOnContext;
};
