#pragma once

#include "survival/Wieldables/ActionBlockHandler.h"
#include "survival/Wieldables/WieldableInputPhase.h"

// A wieldable that can aim; the action starts only while its blocker lets it.
class IAimInputHandler {
public:
    virtual ~IAimInputHandler() = default;

    virtual bool IsAiming() const = 0;
    virtual ActionBlockHandler& AimBlocker() = 0;
    // True when the phase was taken.
    virtual bool Aim(WieldableInputPhase phase) = 0;
};
