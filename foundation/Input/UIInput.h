#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "foundation/Input/IInputBehaviour.h"

// Gives the interface's event system pointer and navigation input while it is enabled: listing it in a
// context's types is how menus get their input.
class UIInput final : public engine::Behaviour, public IInputBehaviour {
    CAMPER_FIELDS(UIInput, engine::Behaviour, _enableMode)

public:
    bool Enabled() const override { return engine::Behaviour::Enabled(); }
    // Ignored once the component is destroyed.
    void SetEnabled(bool enabled) override;
    InputEnableMode EnableMode() const override { return _enableMode; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // 0 based on context (the menu contexts list it), 1 always, 2 never, 3 manual (InputEnableMode).
    InputEnableMode _enableMode = InputEnableMode::BasedOnContext;
};
