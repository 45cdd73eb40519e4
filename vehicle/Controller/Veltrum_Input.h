#pragma once

#include "vehicle/Controller/Veltrum_Component.h"

// What a driver asks of the car, each 0 to 1 (steering -1 to 1).
struct Veltrum_Inputs {
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    float handbrakeInput = 0.0f;
    float clutchInput = 0.0f;
};

// The car's inputs: the player's, or another's that override them.
class Veltrum_Input final : public Veltrum_Component {
public:
    // Takes `inputs` in place of the player's until DisableOverrideInputs.
    void OverrideInputs(const Veltrum_Inputs& inputs);
    void DisableOverrideInputs() { overrideInputs = false; }
    bool OverridesInputs() const { return overrideInputs; }

    // The inputs the car applies now.
    Veltrum_Inputs inputs;
    // Written by whoever must hold the car (the end of a play period brakes it every frame).
    float brakeInput = 0.0f;
    float handbrakeInput = 0.0f;

private:
    bool overrideInputs = false;
};
