#pragma once

#include <cstdint>
#include <functional>

#include "character/Character/ICharacterComponent.h"
#include "engine/Core/Event.h"
#include "engine/Math/Types.h"
#include "engine/Physics/CharacterController.h"
#include "engine/Physics/Rigidbody.h"

// Asked by the motor once a frame: takes the velocity being driven and this frame's apply-gravity and
// snap-to-ground flags (which it sets), returns the new velocity.
using MotionInputCallback = std::function<engine::Vector3(const engine::Vector3& velocity, bool& applyGravity,
                                                          bool& snapToGround)>;

// The character motor: moves the character's capsule through the world once a frame.
class IMotorCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IMotorCC)

public:
    virtual bool IsGrounded() const = 0;
    // Game time in seconds of the last change of IsGrounded.
    virtual float LastGroundedChangeTime() const = 0;
    // Downward acceleration, units per second squared.
    virtual float Gravity() const = 0;
    // The capsule's actual velocity after the last move.
    virtual engine::Vector3 Velocity() const = 0;
    // The velocity the motor drives, before collisions.
    virtual engine::Vector3 SimulatedVelocity() const = 0;
    virtual engine::Vector3 GroundNormal() const = 0;
    // Yaw change of the last frame, degrees.
    virtual float TurnSpeed() const = 0;
    virtual float GroundSurfaceAngle() const = 0;
    virtual engine::CollisionFlags CollisionFlags() const = 0;
    virtual uint32_t CollisionMask() const = 0;
    virtual float DefaultHeight() const = 0;
    virtual float SlopeLimit() const = 0;
    virtual float Height() const = 0;
    virtual void SetHeight(float height) = 0;
    virtual float Radius() const = 0;

    engine::Event<> Teleported;
    engine::Event<bool> GroundedChanged;
    // Landing speed, units per second, never negative.
    engine::Event<float> FallImpact;
    engine::Event<float> HeightChanged;

    virtual bool CanSetHeight(float height) const = 0;
    virtual void ResetMotor() = 0;
    virtual float GetSlopeSpeedMultiplier() const = 0;
    virtual void Teleport(const engine::Vector3& position, const engine::Quaternion& rotation, bool resetMotor) = 0;
    virtual void AddForce(const engine::Vector3& force, engine::ForceMode mode, bool snapToGround) = 0;
    // An empty callback stops the motor moving the character.
    virtual void SetMotionInput(MotionInputCallback callback) = 0;
};
