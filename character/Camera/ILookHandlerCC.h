#pragma once

#include "character/Camera/LookHandlerInputDelegate.h"
#include "character/Character/ICharacterComponent.h"
#include "engine/Math/Types.h"

// The first-person view: a pitch on the head pivot and a yaw on the body pivot, driven by a look input.
class ILookHandlerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(ILookHandlerCC)

public:
    // Degrees: x pitch (+ looks down), y yaw.
    virtual engine::Vector2 ViewAngles() const = 0;
    // The raw input of the current frame.
    virtual engine::Vector2 LookInput() const = 0;
    // The change of ViewAngles in the current frame, degrees.
    virtual engine::Vector2 LookDelta() const = 0;
    // A callback enables the handler, none disables it.
    virtual void SetLookInput(LookHandlerInputDelegate input) = 0;
    // Angles added to the pivots (recoil) without entering ViewAngles; none removes it.
    virtual void SetAdditiveLookInput(LookHandlerInputDelegate input) = 0;
};
