/*
 * Turns the state of the active player's car into label text. Each update asks the scene manager
 * for the car, remembers it, fills the wheel rows and then writes the labels for the whole car.
 * Small helpers round the numbers, word the state of a driving aid and pass over labels that are
 * not set. Numbers are rounded before they are formatted, so the text does not depend on the
 * formatter's own rounding.
 */
#include "vehicle/Scene/Veltrum_Telemetry.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/Collider.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Gearbox.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"
#include "vehicle/Stability/Veltrum_Stability.h"
#include "vehicle/Wheels/Veltrum_WheelCollider.h"

CAMPER_REGISTER_TYPE(Veltrum_Telemetry)
CAMPER_DEFINE_FIELDS(Veltrum_Telemetry)

namespace {

void Show(engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* shown = label.Get()) shown->SetText(std::move(text));
}

// Whole numbers, as the panel shows torques, forces and speeds; what rounds to nothing shows as 0, never -0.
std::string F0(float value) {
    // Rounding first takes halves away from zero, so 2.5 shows as 3 where the formatter alone
    // would give 2. Adding positive zero turns -0 into 0: -0.4 rounds to -0 and shows as 0.
    return fmt::format("{:.0f}", std::round(value) + 0.0f);
}

// Two decimals, as the panel shows slides and inputs.
std::string F2(float value) {
    // The value is scaled, rounded and scaled back: 0.256 becomes 25.6, then 26, and shows as
    // 0.26. A value of -0.004 ends as 0.00 without a minus sign.
    return fmt::format("{:.2f}", std::round(value * 100.0f) / 100.0f + 0.0f);
}

// The pointer only tells whether the car has the stability part at all; its state comes in through
// the flag, which counts only when the part is there.
std::string Aid(const char* name, const Veltrum_Stability* stability, bool engaged) {
    if (!stability) return fmt::format("{}: Not Equipped", name);
    return fmt::format("{}: {}", name, engaged ? "Engaged" : "Not Engaged");
}

}  // namespace

void Veltrum_Telemetry::OnUpdate() {
    const Veltrum_SceneManager* cars = Veltrum_SceneManager::Instance();
    Veltrum_CarController* car = cars ? cars->activePlayerVehicle.Get() : nullptr;
    // Leaving here keeps both the old texts and the remembered car, so the car accessor can still
    // give the previous one.
    if (!car) return;
    carController = car;
    ShowWheels(*car);

    const Veltrum_Stability* stability = car->Stability();
    // The null check comes first in each flag, since the arguments are worked out before Aid can
    // look at the pointer.
    Show(ABS, Aid("ABS", stability, stability && stability->ABSEngaged()));
    Show(ESP, Aid("ESP", stability, stability && stability->ESPEngaged()));
    Show(TCS, Aid("TCS", stability, stability && stability->TCSEngaged()));

    Show(wheelSpeed, "Wheel Speed Average: " + F0(car->wheelRPM2Speed()));
    Show(physicalSpeed, "Physical Speed: " + F0(car->speed()));
    Show(engineRPM, "Engine RPM: " + F0(car->engineRPM()));
    Show(finalTorque, "Final Torque: " + F0(car->producedTorqueAsNM()));
    const Veltrum_Gearbox* gearbox = car->Gearbox();
    // Reverse is tested before neutral, so it wins when both hold. A car without a gearbox part is
    // not shown in neutral and falls through to its numbered gear.
    if (car->reversingNow())
        Show(gear, "Gear: R");
    else if (gearbox && gearbox->InNeutral())
        Show(gear, "Gear: N");
    else
        Show(gear, fmt::format("Gear: {}", car->currentGear() + 1));

    Show(controllable, std::string("Controllable: ") + (car->canControl ? "True" : "False"));
    Show(throttle_P, "Player Throttle: " + F2(car->fuelInput_P()));
    Show(steer_P, "Player Steer: " + F2(car->steerInput_P()));
    Show(brake_P, "Player Brake: " + F2(car->brakeInput_P()));
    Show(handbrake_P, "Player Handbrake: " + F2(car->handbrakeInput_P()));
    Show(clutch_P, "Player Clutch: " + F2(car->clutchInput_P()));
    Show(throttle_V, "Vehicle Throttle: " + F2(car->fuelInput_V()));
    Show(steer_V, "Vehicle Steer: " + F2(car->steerInput_V()));
    Show(brake_V, "Vehicle Brake: " + F2(car->brakeInput_V()));
    Show(handbrake_V, "Vehicle Handbrake: " + F2(car->handbrakeInput_V()));
    Show(clutch_V, "Vehicle Clutch: " + F2(car->clutchInput_V()));
}

void Veltrum_Telemetry::ShowWheels(const Veltrum_CarController& car) {
    const std::vector<Veltrum_WheelCollider*>& wheels = car.AllWheelColliders();
    // The shortest of the three limits decides: six wheels and five rows give four. With two
    // wheels and four rows, the last two rows are not written and keep their text.
    const size_t rows = std::min({wheels.size(), wheelInfos.size(), MAX_WHEEL_ROWS});
    for (size_t i = 0; i < rows; ++i) {
        // Row i shows wheel i, so the car's wheel order decides the rows. The list must hold no
        // null pointers.
        const Veltrum_WheelCollider& wheel = *wheels[i];
        WheelInfo& row = wheelInfos[i];
        Show(row.wheelName, "Name: " + wheel.Name());
        Show(row.RPM_Wheel, "RPM: " + F0(wheel.Rpm()));
        Show(row.Torque_Wheel, "Torque: " + F0(wheel.MotorTorque()));
        Show(row.Brake_Wheel, "Brake: " + F0(wheel.BrakeTorque()));
        Show(row.Force_Wheel, "Force: " + F0(wheel.BumpForce()));
        Show(row.Angle_Wheel, "Angle: " + F0(wheel.SteerAngle()));
        Show(row.Sideways_Wheel, "Slip_Sd: " + F2(wheel.SidewaysSlip()));
        Show(row.Forward_Wheel, "Slip_Fwd: " + F2(wheel.ForwardSlip()));
        // A wheel whose last hit found no collider leaves its ground label as it was.
        if (const engine::Collider* ground = wheel.GetGroundHit().collider)
            Show(row.GroundHit_Wheel, wheel.IsGrounded() ? "Hit: " + ground->Name() : "Hit: ");
    }
}
