#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "vehicle/Controller/Veltrum_Component.h"
#include "vehicle/Settings/Veltrum_Settings.h"

// The gears between the engine and the differential, and the clutch before them.
// - Automatic: the box picks the forward gear by the engine's speed; at a standstill the brake pedal
//   selects reverse (the car decides when).
// - Automatic_DNRP: the same box behind a selector of drive, neutral, reverse and park; the gear keys
//   move the selector.
// - Manual: the gear keys shift through reverse, neutral and the forward gears.
// Every change of gear opens the clutch for shiftingTime, so no torque passes meanwhile.
class Veltrum_Gearbox final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_Gearbox, Veltrum_Component, gearRatios, reverseRatio, shiftUpShare, shiftDownShare,
                  shiftingTime, clutchEngageRPM)

public:
    // The selector of the drive/neutral/reverse/park box.
    enum class AutomaticGear { D = 0, N = 1, R = 2, P = 3 };

    // The ratio of the gear engaged now: negative in reverse, 0 in neutral and park.
    float Ratio() const;
    // The forward gear, from 0 (first); it stays at the last forward gear while in neutral or reverse.
    int currentGear() const { return _currentGear; }
    int GearCount() const { return static_cast<int>(gearRatios.size()); }
    bool InReverse() const { return _state == State::Reverse; }
    bool InNeutral() const { return _state == State::Neutral; }
    bool InPark() const { return _state == State::Park; }
    AutomaticGear automaticGear() const;
    // While true the clutch is open for a change of gear.
    bool ShiftingNow() const { return _shiftTimer > 0.0f; }
    // Wheel-side revolutions a minute at which the clutch has closed after pulling away; at least 1.
    float ClutchEngageRPM() const;

    // The gear keys: a gear up or down in the manual box, the selector in the DNRP one; nothing in
    // the plain automatic.
    void ShiftUp();
    void ShiftDown();
    // Into reverse or back to first for the plain automatic's pedals, only at a standstill for the
    // caller to decide.
    void SetReverse(bool reverse);
    // The DNRP selector; other boxes take it too (D is first gear, P holds the car).
    void SetAutomaticGear(AutomaticGear gear);
    // Changes the kind of box; a park or neutral the new kind lacks becomes drive.
    void SetTransmissionType(Veltrum_Settings::TransmissionType type);
    // Lets the automatic boxes pick the forward gear for the engine's speed (a share of its limit)
    // and counts down a change in progress. Called each physics step.
    void Step(float rpmShare, float dt);

    // The kind of box, taken from the settings when the gearbox is made.
    Veltrum_Settings::TransmissionType transmissionType = Veltrum_Settings::TransmissionType::Automatic;

protected:
    void Initialize() override;

private:
    enum class State { Forward, Neutral, Reverse, Park };
    bool Automatic() const { return transmissionType != Veltrum_Settings::TransmissionType::Manual; }
    void Engage(State state, int gear);

    std::vector<float> gearRatios{4.2f, 2.5f, 1.65f, 1.2f, 0.95f};
    float reverseRatio = 3.8f;
    // Shares of the limiter at which the automatic box shifts up and down.
    float shiftUpShare = 0.8f;
    float shiftDownShare = 0.35f;
    // Seconds the clutch stays open for a change of gear.
    float shiftingTime = 0.2f;
    float clutchEngageRPM = 1500.0f;

    int _currentGear = 0;
    State _state = State::Forward;
    float _shiftTimer = 0.0f;
};

// The last reduction before the driven wheels.
class Veltrum_Differential final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_Differential, Veltrum_Component, finalDriveRatio)

public:
    float finalDriveRatio = 3.9f;
};
