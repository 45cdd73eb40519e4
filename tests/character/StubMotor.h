/*
 * Stands in for a motor without any simulation, for testing a part on its own. Its answers come
 * from the public fields or are constants, such as a ground normal that points straight up. No
 * time passes in it: velocity changes when a test writes it or when ResetMotor zeroes it.
 */
#pragma once

#include "character/Character/ISceneBehaviour.h"
#include "character/Movement/IMotorCC.h"

// A motor that moves nothing: tests set the values a part reads from it.
class StubMotor : public SceneBehaviour, public IMotorCC {
public:
    bool grounded = true;
    engine::Vector3 velocity{0.0f};
    float height = 2.0f;
    float turnSpeed = 0.0f;
    // Kept for the test to call; nothing here invokes it, so what it returns has no effect on
    // `velocity`.
    MotionInputCallback motionInput;

    bool IsGrounded() const override { return grounded; }
    float LastGroundedChangeTime() const override { return 0.0f; }
    float Gravity() const override { return 21.0f; }
    engine::Vector3 Velocity() const override { return velocity; }
    engine::Vector3 SimulatedVelocity() const override { return velocity; }
    engine::Vector3 GroundNormal() const override { return {0.0f, 1.0f, 0.0f}; }
    float TurnSpeed() const override { return turnSpeed; }
    float GroundSurfaceAngle() const override { return 0.0f; }
    engine::CollisionFlags CollisionFlags() const override { return engine::CollisionFlags::Below; }
    uint32_t CollisionMask() const override { return 0xFFFFFFFFu; }
    float DefaultHeight() const override { return 2.0f; }
    float SlopeLimit() const override { return 45.0f; }
    float Height() const override { return height; }
    void SetHeight(float value) override { height = value; }
    float Radius() const override { return 0.5f; }
    bool CanSetHeight(float) const override { return true; }
    void ResetMotor() override { velocity = engine::Vector3(0.0f); }
    float GetSlopeSpeedMultiplier() const override { return 1.0f; }
    // The target is ignored; listeners hear that a teleport happened, but no position changes.
    void Teleport(const engine::Vector3&, const engine::Quaternion&, bool) override { Teleported.Raise(); }
    void AddForce(const engine::Vector3&, engine::ForceMode, bool) override {}
    void SetMotionInput(MotionInputCallback callback) override { motionInput = std::move(callback); }
};
