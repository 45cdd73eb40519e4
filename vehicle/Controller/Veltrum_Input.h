#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Input/InputActionAsset.h"
#include "engine/Math/Types.h"
#include "vehicle/Controller/Veltrum_Component.h"

// What a driver asks of the car, each 0 to 1 (steering -1 to 1, right positive).
struct Veltrum_Inputs {
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    float handbrakeInput = 0.0f;
    float clutchInput = 0.0f;
    float nosInput = 0.0f;
    engine::Vector2 mouseInput{0.0f};

    void Clear() { *this = Veltrum_Inputs{}; }
};

// The car's inputs: the player's, read from the vehicle bindings while the car takes the player's
// control, or another's that override them.
class Veltrum_Input final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_Input, Veltrum_Component, inputActions)

public:
    // The bindings used when the car names none.
    static constexpr const char* DEFAULT_BINDINGS = "Input/Veltrum_InputActions";
    // The action set and its actions in the bindings.
    static constexpr const char* DRIVE_ACTION = "Vehicle/Drive";
    static constexpr const char* HANDBRAKE_ACTION = "Vehicle/Handbrake";
    static constexpr const char* GEAR_UP_ACTION = "Vehicle/GearUp";
    static constexpr const char* GEAR_DOWN_ACTION = "Vehicle/GearDown";

    // Takes `inputs` in place of the player's until DisableOverrideInputs.
    void OverrideInputs(const Veltrum_Inputs& inputs);
    void DisableOverrideInputs() { overrideInputs = false; }
    bool OverridesInputs() const { return overrideInputs; }

    // The inputs the car applies now.
    Veltrum_Inputs inputs;
    // What the player asks this frame, whether or not an override takes its place.
    const Veltrum_Inputs& PlayerInputs() const { return playerInputs; }
    // Written by whoever must hold the car (the end of a play period brakes it every frame).
    float brakeInput = 0.0f;
    float handbrakeInput = 0.0f;

protected:
    void OnEnable() override;
    // Reads the player's keys while the car is at the player's command.
    void OnUpdate() override;

private:
    engine::InputActionAsset* Bindings();

    engine::Ref<engine::InputActionAsset> inputActions;
    Veltrum_Inputs playerInputs;
    bool overrideInputs = false;
};
