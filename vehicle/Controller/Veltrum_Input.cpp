#include "vehicle/Controller/Veltrum_Input.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_Input)

namespace {
float Clamped(float value, float low) {
    return std::isfinite(value) ? std::clamp(value, low, 1.0f) : 0.0f;
}
}  // namespace

void Veltrum_Input::OverrideInputs(const Veltrum_Inputs& given) {
    overrideInputs = true;
    inputs.throttleInput = Clamped(given.throttleInput, 0.0f);
    inputs.brakeInput = Clamped(given.brakeInput, 0.0f);
    inputs.steerInput = Clamped(given.steerInput, -1.0f);
    inputs.handbrakeInput = Clamped(given.handbrakeInput, 0.0f);
    inputs.clutchInput = Clamped(given.clutchInput, 0.0f);
}
