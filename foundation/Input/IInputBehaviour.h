#pragma once

#include "foundation/Input/InputEnableMode.h"

// An input behaviour the input manager switches on and off by context. Implemented by scene components,
// so the manager can tell when one is gone.
class IInputBehaviour {
public:
    virtual ~IInputBehaviour() = default;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual InputEnableMode EnableMode() const = 0;
};
