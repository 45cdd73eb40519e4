/*
 * Runs the engine as a small state machine of stopped, cranking and running, with a turbo model
 * beside it. StartEngine sets a timer that OnUpdate counts down before it hands over to
 * SetEngineRunning, which can also be called directly to skip the cranking. Torque only reads the
 * boost that StepTurbo last left, so StepTurbo has to be called each step for the boost to move.
 */
#include "vehicle/Controller/Veltrum_Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"

CAMPER_REGISTER_TYPE(Veltrum_Engine)
CAMPER_DEFINE_FIELDS(Veltrum_Engine)

namespace {
// Boost builds and falls over about this many seconds.
constexpr float TURBO_SPOOL_TIME = 1.0f;
// The share of full boost above which letting off blows it off.
constexpr float BLOW_OFF_SHARE = 0.5f;
}  // namespace

void Veltrum_Engine::OnStart() {
    Veltrum_Component::OnStart();
    // A crank begun before this point is left to finish its timer.
    if (runEngineAtAwake && !engineStarting) SetEngineRunning(true);
}

void Veltrum_Engine::OnUpdate() {
    if (!engineStarting) return;
    _startTimer -= engine::Time::DeltaTime();
    if (_startTimer > 0.0f) return;
    engineStarting = false;
    SetEngineRunning(true);
}

void Veltrum_Engine::StartEngine() {
    if (engineRunning || engineStarting) return;
    engineStarting = true;
    // A start time of zero or less still waits for the next OnUpdate to set the engine running.
    _startTimer = std::max(engineStartTime, 0.0f);
}

void Veltrum_Engine::StopEngine() {
    engineRunning = false;
    engineStarting = false;
    engineRPM = 0.0f;
    _turboChargePsi = 0.0f;
    _turboBlowOut = false;
}

void Veltrum_Engine::SetEngineRunning(bool running) {
    if (!running) {
        StopEngine();
        return;
    }
    engineStarting = false;
    engineRunning = true;
    // Lifts a stopped engine to idle but leaves one that already turns faster alone.
    engineRPM = std::max(engineRPM, minEngineRPM);
}

void Veltrum_Engine::SetEngineRPM(float rpm) {
    if (!std::isfinite(rpm)) return;
    // The inner max keeps the bounds in order, since std::clamp is undefined when the low one
    // exceeds the high.
    engineRPM = engineRunning ? std::clamp(rpm, minEngineRPM, std::max(maxEngineRPM, minEngineRPM)) : 0.0f;
}

float Veltrum_Engine::Torque(float throttle) const {
    if (!engineRunning || !std::isfinite(throttle)) return 0.0f;
    const float boost = turboCharged && maxTurboChargePsi > 0.0f ? _turboChargePsi / maxTurboChargePsi : 0.0f;
    // With the default figures, half throttle and 3 of 6 psi give 420 * 0.5 * (1 + 0.3 * 0.5) =
    // 241.5 N·m.
    return maxEngineTorque * std::clamp(throttle, 0.0f, 1.0f) *
           (1.0f + (turboChargerCoEfficient - 1.0f) * boost);
}

void Veltrum_Engine::StepTurbo(float throttle, float dt) {
    _turboBlowOut = false;
    if (!turboCharged || !engineRunning || !std::isfinite(throttle)) {
        _turboChargePsi = 0.0f;
        _lastThrottle = 0.0f;
        return;
    }
    throttle = std::clamp(throttle, 0.0f, 1.0f);
    const float revs = maxEngineRPM > 0.0f ? std::clamp(engineRPM / maxEngineRPM, 0.0f, 1.0f) : 0.0f;
    const float target = maxTurboChargePsi * throttle * revs;
    // Needs the throttle to drop from above 0.5 to below 0.1 between two successive steps; a
    // slower release just lets the boost sink at the spool rate.
    if (_lastThrottle > 0.5f && throttle < 0.1f && _turboChargePsi > maxTurboChargePsi * BLOW_OFF_SHARE) {
        _turboBlowOut = true;
        _turboChargePsi = 0.0f;
    }
    // The most the boost may move in this step: 6 psi and a 0.02 s step allow 0.12 psi either way.
    const float rate = maxTurboChargePsi * dt / TURBO_SPOOL_TIME;
    _turboChargePsi += std::clamp(target - _turboChargePsi, -rate, rate);
    _lastThrottle = throttle;
}
