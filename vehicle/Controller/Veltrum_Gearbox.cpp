/*
 * Keeps the gearbox as a state (forward, neutral, reverse, park) plus a forward gear index, and
 * turns the pair into a signed ratio. The gear keys, the selector and the automatic choice in Step
 * all change gear through Engage, which bounds the index and starts the shift timer. Step counts
 * that timer down and picks no gear until it has run out. The kind of box decides which of these
 * paths are open.
 */
#include "vehicle/Controller/Veltrum_Gearbox.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_Gearbox)
CAMPER_DEFINE_FIELDS(Veltrum_Gearbox)
CAMPER_REGISTER_TYPE(Veltrum_Differential)
CAMPER_DEFINE_FIELDS(Veltrum_Differential)

using TransmissionType = Veltrum_Settings::TransmissionType;

void Veltrum_Gearbox::Initialize() {
    Veltrum_Component::Initialize();
    // Replaces whatever kind was set before creation with the one from the settings.
    transmissionType = Veltrum_Settings::Instance().transmissionType;
}

float Veltrum_Gearbox::Ratio() const {
    switch (_state) {
        case State::Reverse:
            // The sign is forced here, so reverseRatio may be stored either way round.
            return -std::abs(reverseRatio);
        case State::Neutral:
        case State::Park:
            return 0.0f;
        case State::Forward:
            break;
    }
    // Without any gears the engine drives straight through, and the clamp below never sees an
    // upper bound of -1.
    if (gearRatios.empty()) return 1.0f;
    return gearRatios[static_cast<size_t>(std::clamp(_currentGear, 0, GearCount() - 1))];
}

float Veltrum_Gearbox::ClutchEngageRPM() const {
    // A floor of 1 lets callers divide by the result.
    return std::isfinite(clutchEngageRPM) ? std::max(clutchEngageRPM, 1.0f) : 1.0f;
}

Veltrum_Gearbox::AutomaticGear Veltrum_Gearbox::automaticGear() const {
    switch (_state) {
        case State::Neutral:
            return AutomaticGear::N;
        case State::Reverse:
            return AutomaticGear::R;
        case State::Park:
            return AutomaticGear::P;
        case State::Forward:
            break;
    }
    return AutomaticGear::D;
}

void Veltrum_Gearbox::Engage(State state, int gear) {
    // Bounding the index lets callers ask for one gear past the top; with no gears it stays at 0.
    gear = std::clamp(gear, 0, std::max(GearCount() - 1, 0));
    // Asking for what is already engaged must not restart the timer, or pressing up in top gear
    // would open the clutch for nothing.
    if (state == _state && gear == _currentGear) return;
    _state = state;
    _currentGear = gear;
    _shiftTimer = std::max(shiftingTime, 0.0f);
}

void Veltrum_Gearbox::ShiftUp() {
    switch (transmissionType) {
        case TransmissionType::Manual:
            // Reverse goes to neutral, neutral or park to first, and a forward gear to the next
            // one.
            if (_state == State::Reverse)
                Engage(State::Neutral, _currentGear);
            else if (_state != State::Forward)
                Engage(State::Forward, 0);
            else
                Engage(State::Forward, _currentGear + 1);
            break;
        case TransmissionType::Automatic_DNRP:  // P, R, N, D
            // Indexed by the present selector position in the enum's order D, N, R, P, so the
            // entries must follow that order: N gives D, R gives N, P gives R, and D stays.
            SetAutomaticGear(std::array{AutomaticGear::D, AutomaticGear::D, AutomaticGear::N,
                                        AutomaticGear::R}[static_cast<int>(automaticGear())]);
            break;
        case TransmissionType::Automatic:
            break;
    }
}

void Veltrum_Gearbox::ShiftDown() {
    switch (transmissionType) {
        case TransmissionType::Manual:
            // Forward gears step down to first, first and park go to neutral, and neutral goes to
            // reverse.
            if (_state == State::Forward && _currentGear > 0)
                Engage(State::Forward, _currentGear - 1);
            else if (_state == State::Forward || _state == State::Park)
                Engage(State::Neutral, 0);
            else
                Engage(State::Reverse, 0);
            break;
        case TransmissionType::Automatic_DNRP:  // D, N, R, P
            // The same indexing the other way: D gives N, N gives R, R gives P, and P stays.
            SetAutomaticGear(std::array{AutomaticGear::N, AutomaticGear::R, AutomaticGear::P,
                                        AutomaticGear::P}[static_cast<int>(automaticGear())]);
            break;
        case TransmissionType::Automatic:
            break;
    }
}

void Veltrum_Gearbox::SetReverse(bool reverse) {
    Engage(reverse ? State::Reverse : State::Forward, 0);
}

void Veltrum_Gearbox::SetAutomaticGear(AutomaticGear gear) {
    switch (gear) {
        case AutomaticGear::D:
            // Selecting D again while driving keeps the present gear; without the check a car in
            // third would drop to first.
            if (_state != State::Forward) Engage(State::Forward, 0);
            break;
        case AutomaticGear::N:
            Engage(State::Neutral, 0);
            break;
        case AutomaticGear::R:
            Engage(State::Reverse, 0);
            break;
        case AutomaticGear::P:
            Engage(State::Park, 0);
            break;
    }
}

void Veltrum_Gearbox::SetTransmissionType(TransmissionType type) {
    transmissionType = type;
    // Reverse is kept, as each kind of box has it.
    if (type == TransmissionType::Automatic && (_state == State::Neutral || _state == State::Park))
        Engage(State::Forward, 0);
    if (type == TransmissionType::Manual && _state == State::Park) Engage(State::Neutral, 0);
}

void Veltrum_Gearbox::Step(float rpmShare, float dt) {
    // No gear is chosen while a change is in progress, nor in the step that ends it, so shifts
    // cannot pile up.
    if (_shiftTimer > 0.0f) {
        _shiftTimer = std::max(_shiftTimer - dt, 0.0f);
        return;
    }
    if (!Automatic() || _state != State::Forward || !std::isfinite(rpmShare)) return;
    // The two shares must lie far enough apart that one shift does not provoke the opposite one.
    // With the defaults, going from 4.2 to 2.5 at a share of 0.8 brings the revs to about 0.8 *
    // 2.5 / 4.2 = 0.48 at the same road speed, still above the 0.35 that shifts down.
    if (rpmShare > shiftUpShare && _currentGear < GearCount() - 1)
        Engage(State::Forward, _currentGear + 1);
    else if (rpmShare < shiftDownShare && _currentGear > 0)
        Engage(State::Forward, _currentGear - 1);
}
