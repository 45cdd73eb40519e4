#pragma once

#include "engine/Content/FieldMacros.h"
#include "vehicle/Controller/Veltrum_Component.h"

// The car's engine: whether it runs, how fast it turns and the torque it gives. Starting takes
// engineStartTime of game time (engineStarting meanwhile); clearing engineRunning is the same as
// stopping it. A turbo, where fitted, builds boost with throttle and revs and adds torque with it.
class Veltrum_Engine final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_Engine, Veltrum_Component, minEngineRPM, maxEngineRPM, maxEngineTorque,
                  engineStartTime, runEngineAtAwake, turboCharged, maxTurboChargePsi, turboChargerCoEfficient)

public:
    // Cranks the engine; it runs once the start time has passed. Nothing while it runs or cranks.
    void StartEngine();
    void StopEngine();

    bool EngineRunning() const { return engineRunning; }
    // At once, without cranking: true is a car that wakes running.
    void SetEngineRunning(bool running);
    bool EngineStarting() const { return engineStarting; }
    float EngineRPM() const { return engineRPM; }
    // The controller drives the figure; it is kept between idle and the limit.
    void SetEngineRPM(float rpm);
    float MinEngineRPM() const { return minEngineRPM; }
    float MaxEngineRPM() const { return maxEngineRPM; }
    // Whether the engine runs when the car first wakes.
    bool RunEngineAtAwake() const { return runEngineAtAwake; }
    void SetRunEngineAtAwake(bool run) { runEngineAtAwake = run; }

    // N·m at the crank for a throttle of 0 to 1, the turbo's boost included; 0 unless running.
    float Torque(float throttle) const;
    // The turbo's boost follows throttle and revs; letting off on boost blows it off for a step.
    void StepTurbo(float throttle, float dt);
    bool TurboCharged() const { return turboCharged; }
    float turboChargePsi() const { return _turboChargePsi; }
    float MaxTurboChargePsi() const { return maxTurboChargePsi; }
    // True for the step in which the throttle was let off with boost built up.
    bool turboBlowOut() const { return _turboBlowOut; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    // Idle speed, in revolutions a minute.
    float minEngineRPM = 750.0f;
    // The limiter, in revolutions a minute.
    float maxEngineRPM = 6000.0f;
    // N·m at full throttle, before the gears.
    float maxEngineTorque = 420.0f;
    // Seconds of cranking before the engine runs.
    float engineStartTime = 0.75f;
    bool runEngineAtAwake = true;
    bool turboCharged = false;
    float maxTurboChargePsi = 6.0f;
    // The torque at full boost, as a multiple of the engine's own.
    float turboChargerCoEfficient = 1.3f;

    bool engineRunning = false;
    bool engineStarting = false;
    float _startTimer = 0.0f;
    float engineRPM = 0.0f;
    float _turboChargePsi = 0.0f;
    bool _turboBlowOut = false;
    float _lastThrottle = 0.0f;
};
