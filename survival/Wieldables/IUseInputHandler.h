#pragma once

#include "survival/Wieldables/ActionBlockHandler.h"
#include "survival/Wieldables/WieldableInputPhase.h"

// A wieldable that can use; the action starts only while its blocker lets it.
class IUseInputHandler {
public:
    virtual ~IUseInputHandler() = default;

    virtual bool IsUsing() const = 0;
    virtual ActionBlockHandler& UseBlocker() = 0;
    // True when the phase was taken.
    virtual bool Use(WieldableInputPhase phase) = 0;
};
