#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "vehicle/Controller/Veltrum_Component.h"

class Veltrum_WheelCollider;

// The driving aids, each switched on by its flag and told engaged while it acts this step:
// - ABS lets off the brake of a wheel that locks;
// - TCS cuts the drive of a wheel that spins;
// - ESP brakes one front wheel when the car turns further than its steering asks (its grip
//   allowing) or against it.
// The car hands it every wheel's torques before they go to the wheels.
class Veltrum_Stability final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_Stability, Veltrum_Component, ABS, ESP, TCS, engageABSThreshold, engageTCSThreshold,
                  engageESPThreshold, ABSIntensity, TCSIntensity, ESPIntensity)

public:
    struct WheelTorques {
        Veltrum_WheelCollider* wheel = nullptr;
        float motorTorque = 0.0f;
        float brakeTorque = 0.0f;
        // -1 for a front wheel on the left, 1 on the right, 0 for the rest.
        int frontSide = 0;
        float maxBrakeTorque = 0.0f;
    };

    // Alters the torques the car is about to apply. `yawRate` and `expectedYawRate` are rad/s about
    // the car's up axis, right positive; `forwardSpeed` m/s.
    void Apply(std::vector<WheelTorques>& wheels, float forwardSpeed, float yawRate, float expectedYawRate);

    bool ABSEngaged() const { return _absEngaged; }
    bool ESPEngaged() const { return _espEngaged; }
    bool TCSEngaged() const { return _tcsEngaged; }

    bool ABS = true;
    bool ESP = true;
    bool TCS = true;

protected:
    void OnDisable() override;

private:
    // Slip shares beyond which ABS and TCS act.
    float engageABSThreshold = 0.3f;
    float engageTCSThreshold = 0.3f;
    // rad/s between the car's turn and the steering's before ESP acts.
    float engageESPThreshold = 0.25f;
    // How much of the brake ABS lets off and of the drive TCS cuts, 0 to 1.
    float ABSIntensity = 1.0f;
    float TCSIntensity = 1.0f;
    // The share of a wheel's full brake ESP uses per rad/s of the difference.
    float ESPIntensity = 0.5f;

    bool _absEngaged = false;
    bool _espEngaged = false;
    bool _tcsEngaged = false;
};
