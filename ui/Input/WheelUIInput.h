#pragma once

#include "engine/Core/Ref.h"
#include "ui/Input/PlayerUIInputBehaviour.h"
#include "ui/Inventory/IWheelUI.h"

// The item wheel's input: what it contributes is its enabled state, which the contexts set.
class WheelUIInput final : public PlayerUIInputBehaviour {
    CAMPER_FIELDS(WheelUIInput, PlayerUIInputBehaviour, _wheel)

public:
    IWheelUI* Wheel() const { return _wheel.Get(); }

private:
    // The item wheel screen of the same interface, set in the scene.
    engine::Ref<IWheelUI> _wheel;
};
