#include "foundation/Input/UIInput.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Input/Input.h"
#include "foundation/Input/InputManager.h"

CAMPER_REGISTER_TYPE(UIInput)

void UIInput::SetEnabled(bool enabled) {
    if (!IsDead()) engine::Behaviour::SetEnabled(enabled);
}

void UIInput::OnCreate() {
    InputManager::TryRegister(*this);
    // Switched off while waking, it never gets a disable step, so the event system is told here.
    if (!Enabled()) engine::Input::SetEventSystemInputEnabled(false);
}

void UIInput::OnEnable() {
    engine::Input::SetEventSystemInputEnabled(true);
}

void UIInput::OnDisable() {
    engine::Input::SetEventSystemInputEnabled(false);
}

void UIInput::OnDestroy() {
    InputManager::TryUnregister(*this);
}

CAMPER_DEFINE_FIELDS(UIInput)
