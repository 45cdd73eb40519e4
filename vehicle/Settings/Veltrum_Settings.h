#pragma once

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"

// How the cars are driven: the touch controls' steering and the gearbox. One asset, the resource
// "Veltrum_Settings", loaded on first use; the game writes the player's choices into it.
class Veltrum_Settings final : public engine::DataAsset {
    CAMPER_FIELDS(Veltrum_Settings, engine::DataAsset, mobileControllerEnabled, mobileController,
                  transmissionType, overrideBehavior, behaviorSelectedIndex)

public:
    enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };
    enum class TransmissionType { Manual = 0, Automatic = 1, Automatic_DNRP = 2 };

    static constexpr const char* RESOURCE = "Veltrum_Settings";
    // The shipped asset, or one with the defaults (made once) when the content has none.
    static Veltrum_Settings& Instance();

    bool mobileControllerEnabled = false;
    MobileController mobileController = MobileController::TouchScreen;
    TransmissionType transmissionType = TransmissionType::Automatic;
    // The driving behaviour the player picked, when one was picked.
    bool overrideBehavior = false;
    int behaviorSelectedIndex = 0;
};
