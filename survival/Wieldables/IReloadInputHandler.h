#pragma once

#include "survival/Wieldables/ActionBlockHandler.h"
#include "survival/Wieldables/WieldableInputPhase.h"

// A wieldable that can reload; the action starts only while its blocker lets it.
class IReloadInputHandler {
public:
    virtual ~IReloadInputHandler() = default;

    virtual bool IsReloading() const = 0;
    virtual ActionBlockHandler& ReloadBlocker() = 0;
    // True when the phase was taken.
    virtual bool Reload(WieldableInputPhase phase) = 0;
};
