#pragma once

#include <string>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Widgets/Text.h"
#include "vehicle/Utilities/Veltrum_GenericComponent.h"

class Veltrum_CarController;

// A panel of labels that shows, every frame, what the player's car is doing: per wheel its turning,
// torques, load, steering, slides and ground; the stability aids; the speeds, engine and gear; and
// the player's and the applied inputs. With no player's car it shows what it showed last.
class Veltrum_Telemetry final : public Veltrum_GenericComponent {
public:
    // The labels of one wheel's row.
    struct WheelInfo {
        CAMPER_RECORD(WheelInfo, wheelName, RPM_Wheel, Torque_Wheel, Brake_Wheel, Force_Wheel, Angle_Wheel,
                      Sideways_Wheel, Forward_Wheel, GroundHit_Wheel)

        engine::Ref<engine::Text> wheelName;
        engine::Ref<engine::Text> RPM_Wheel;
        engine::Ref<engine::Text> Torque_Wheel;
        engine::Ref<engine::Text> Brake_Wheel;
        engine::Ref<engine::Text> Force_Wheel;
        engine::Ref<engine::Text> Angle_Wheel;
        engine::Ref<engine::Text> Sideways_Wheel;
        engine::Ref<engine::Text> Forward_Wheel;
        engine::Ref<engine::Text> GroundHit_Wheel;
    };

private:
    CAMPER_FIELDS(Veltrum_Telemetry, Veltrum_GenericComponent, carController, wheelInfos, ABS, ESP, TCS,
                  wheelSpeed, physicalSpeed, engineRPM, gear, finalTorque, controllable, throttle_P, steer_P,
                  brake_P, handbrake_P, clutch_P, throttle_V, steer_V, brake_V, handbrake_V, clutch_V)

public:
    // Rows shown: the first this many wheels that both the car and the panel have.
    static constexpr size_t MAX_WHEEL_ROWS = 4;

    // The car shown, the player's as of the last frame.
    Veltrum_CarController* CarController() const { return carController.Get(); }
    std::vector<WheelInfo> wheelInfos;
    // The panel's other labels; a label left empty is not shown.
    engine::Ref<engine::Text> ABS;
    engine::Ref<engine::Text> ESP;
    engine::Ref<engine::Text> TCS;
    engine::Ref<engine::Text> wheelSpeed;
    engine::Ref<engine::Text> physicalSpeed;
    engine::Ref<engine::Text> engineRPM;
    engine::Ref<engine::Text> gear;
    engine::Ref<engine::Text> finalTorque;
    engine::Ref<engine::Text> controllable;
    engine::Ref<engine::Text> throttle_P;
    engine::Ref<engine::Text> steer_P;
    engine::Ref<engine::Text> brake_P;
    engine::Ref<engine::Text> handbrake_P;
    engine::Ref<engine::Text> clutch_P;
    engine::Ref<engine::Text> throttle_V;
    engine::Ref<engine::Text> steer_V;
    engine::Ref<engine::Text> brake_V;
    engine::Ref<engine::Text> handbrake_V;
    engine::Ref<engine::Text> clutch_V;

protected:
    void OnUpdate() override;

private:
    void ShowWheels(const Veltrum_CarController& car);

    engine::Ref<Veltrum_CarController> carController;
};
