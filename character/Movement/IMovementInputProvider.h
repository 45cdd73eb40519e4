#pragma once

#include "engine/Math/Types.h"

// What the movement states read of the player's movement input. The states consume a request
// (Use...) when they act on it.
class IMovementInputProvider {
public:
    virtual ~IMovementInputProvider() = default;
    // x sideways, y forward, as read from the axes.
    virtual engine::Vector2 RawMovementInput() const = 0;
    // World space, at most length 1.
    virtual engine::Vector3 MovementInput() const = 0;
    virtual bool RunInput() const = 0;
    virtual bool CrouchInput() const = 0;
    virtual bool JumpInput() const = 0;
    virtual void UseCrouchInput() = 0;
    virtual void UseRunInput() = 0;
    virtual void UseJumpInput() = 0;
};
