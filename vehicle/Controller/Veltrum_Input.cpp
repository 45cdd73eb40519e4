/*
 * Turns the player's bindings into bounded driver inputs each frame and passes them to the car
 * unless an override is in force. The player's reading is refreshed either way, but the applied
 * inputs and the gear keys follow it only without an override. Values from both sources go through
 * the same bounding, so neither can hand the car a figure that is out of range or not a number.
 */
#include "vehicle/Controller/Veltrum_Input.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Input/InputAction.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Gearbox.h"

CAMPER_REGISTER_TYPE(Veltrum_Input)
CAMPER_DEFINE_FIELDS(Veltrum_Input)

namespace {
float Clamped(float value, float low) {
    // std::clamp passes NaN through, so it is caught first; infinities become 0 as well, not the
    // nearest bound.
    return std::isfinite(value) ? std::clamp(value, low, 1.0f) : 0.0f;
}

Veltrum_Inputs CleanInputs(const Veltrum_Inputs& given) {
    Veltrum_Inputs clean;
    clean.throttleInput = Clamped(given.throttleInput, 0.0f);
    clean.brakeInput = Clamped(given.brakeInput, 0.0f);
    clean.steerInput = Clamped(given.steerInput, -1.0f);
    clean.handbrakeInput = Clamped(given.handbrakeInput, 0.0f);
    clean.clutchInput = Clamped(given.clutchInput, 0.0f);
    clean.nosInput = Clamped(given.nosInput, 0.0f);
    clean.mouseInput = {Clamped(given.mouseInput.x, -1.0f), Clamped(given.mouseInput.y, -1.0f)};
    return clean;
}
}  // namespace

void Veltrum_Input::OverrideInputs(const Veltrum_Inputs& given) {
    // The given values are copied once and then held: OnUpdate leaves them until the override
    // ends, so a driver that steers continuously must call this again for each change.
    overrideInputs = true;
    inputs = CleanInputs(given);
}

engine::InputActionAsset* Veltrum_Input::Bindings() {
    // Loads the default only when no bindings are set, and tries again on the next call if the
    // load gave nothing.
    if (!inputActions) inputActions = engine::Resources::Load<engine::InputActionAsset>(DEFAULT_BINDINGS);
    return inputActions.Get();
}

void Veltrum_Input::OnEnable() {
    Veltrum_Component::OnEnable();
    // The actions are shared by every car, so one car leaving does not switch them off for another.
    if (engine::InputActionAsset* bindings = Bindings()) bindings->Enable();
}

void Veltrum_Input::OnUpdate() {
    const Veltrum_CarController* car = CarController();
    // An inactive car, or one whose canControl is off, gets no bindings and so reads as hands off.
    const bool atCommand = car && car->IsActiveAndEnabled() && car->canControl;
    engine::InputActionAsset* bindings = atCommand ? Bindings() : nullptr;
    // Cleared before reading, so a missing action or a loss of control leaves zeros, not last
    // frame's values.
    playerInputs.Clear();
    if (bindings) {
        if (const engine::InputAction* drive = bindings->FindAction(DRIVE_ACTION)) {
            const glm::vec2 stick = drive->ReadValue<glm::vec2>();
            playerInputs.steerInput = stick.x;
            // One axis serves both pedals: 0.6 is throttle 0.6 and brake 0, while -0.6 is throttle
            // 0 and brake 0.6.
            playerInputs.throttleInput = std::max(stick.y, 0.0f);
            playerInputs.brakeInput = std::max(-stick.y, 0.0f);
        }
        if (const engine::InputAction* handbrake = bindings->FindAction(HANDBRAKE_ACTION))
            playerInputs.handbrakeInput = handbrake->IsPressed() ? 1.0f : 0.0f;
        playerInputs = CleanInputs(playerInputs);
    }
    // After an override ends, this puts the player's inputs back on the next update.
    if (!overrideInputs) inputs = playerInputs;
    if (!bindings || overrideInputs) return;
    // A press shifts once, however many physics steps the frame holds.
    Veltrum_Gearbox* gearbox = car->Gearbox();
    // The gear keys act on the gearbox directly and not through the inputs, hence their own check
    // for an override above.
    if (!gearbox) return;
    const engine::InputAction* up = bindings->FindAction(GEAR_UP_ACTION);
    const engine::InputAction* down = bindings->FindAction(GEAR_DOWN_ACTION);
    if (up && up->WasPressedThisFrame()) gearbox->ShiftUp();
    if (down && down->WasPressedThisFrame()) gearbox->ShiftDown();
}
