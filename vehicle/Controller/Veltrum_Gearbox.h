#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "vehicle/Controller/Veltrum_Component.h"
#include "vehicle/Settings/Veltrum_Settings.h"

// The gears between the engine and the differential. The automatic box shifts up near the limiter and
// down when the engine labours; reverse has a gear of its own.
class Veltrum_Gearbox final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_Gearbox, Veltrum_Component, gearRatios, reverseRatio, shiftUpShare, shiftDownShare)

public:
    // The ratio of the gear engaged now: negative in reverse.
    float Ratio() const;
    int currentGear() const { return _currentGear; }
    bool InReverse() const { return _reverse; }
    // Into reverse or back to first, only at a standstill for the caller to decide.
    void SetReverse(bool reverse);
    // Lets the automatic box pick the gear for the engine's speed (a share of its limit).
    void Shift(float rpmShare);

    Veltrum_Settings::TransmissionType transmissionType = Veltrum_Settings::TransmissionType::Automatic;

private:
    std::vector<float> gearRatios{4.2f, 2.5f, 1.65f, 1.2f, 0.95f};
    float reverseRatio = 3.8f;
    // Shares of the limiter at which the automatic box shifts up and down.
    float shiftUpShare = 0.8f;
    float shiftDownShare = 0.35f;
    int _currentGear = 0;
    bool _reverse = false;
};

// The last reduction before the driven wheels.
class Veltrum_Differential final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_Differential, Veltrum_Component, finalDriveRatio)

public:
    float finalDriveRatio = 3.9f;
};
