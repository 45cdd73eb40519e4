#pragma once

#include <functional>
#include <optional>

#include "character/Character/ISceneBehaviour.h"
#include "character/Movement/IMotorCC.h"

// A motor that moves nothing: tests set the values a part reads from it. With `drive` set it asks
// its motion input once a frame, as the real motor does, and takes the answer as its velocity (a
// move that nothing obstructs); `lastApplyGravity` and `lastSnapToGround` keep the flags it got.
class StubMotor : public SceneBehaviour, public IMotorCC {
public:
    bool grounded = true;
    engine::Vector3 velocity{0.0f};
    // The simulated velocity when set; else the velocity.
    std::optional<engine::Vector3> simulatedVelocity;
    float height = 2.0f;
    float turnSpeed = 0.0f;
    float lastGroundedChangeTime = 0.0f;
    float groundSurfaceAngle = 0.0f;
    engine::Vector3 groundNormal{0.0f, 1.0f, 0.0f};
    engine::CollisionFlags collisionFlags = engine::CollisionFlags::Below;
    // Null: every height may be set.
    std::function<bool(float)> canSetHeight;
    bool drive = false;
    bool lastApplyGravity = false;
    bool lastSnapToGround = false;
    MotionInputCallback motionInput;

    bool IsGrounded() const override { return grounded; }
    float LastGroundedChangeTime() const override { return lastGroundedChangeTime; }
    float Gravity() const override { return 21.0f; }
    engine::Vector3 Velocity() const override { return velocity; }
    engine::Vector3 SimulatedVelocity() const override { return simulatedVelocity.value_or(velocity); }
    engine::Vector3 GroundNormal() const override { return groundNormal; }
    float TurnSpeed() const override { return turnSpeed; }
    float GroundSurfaceAngle() const override { return groundSurfaceAngle; }
    engine::CollisionFlags CollisionFlags() const override { return collisionFlags; }
    uint32_t CollisionMask() const override { return 0xFFFFFFFFu; }
    float DefaultHeight() const override { return 2.0f; }
    float SlopeLimit() const override { return 45.0f; }
    float Height() const override { return height; }
    void SetHeight(float value) override { height = value; }
    float Radius() const override { return 0.5f; }
    bool CanSetHeight(float value) const override { return !canSetHeight || canSetHeight(value); }
    void ResetMotor() override { velocity = engine::Vector3(0.0f); }
    float GetSlopeSpeedMultiplier() const override { return 1.0f; }
    void Teleport(const engine::Vector3&, const engine::Quaternion&, bool) override { Teleported.Raise(); }
    void AddForce(const engine::Vector3&, engine::ForceMode, bool) override {}
    void SetMotionInput(MotionInputCallback callback) override { motionInput = std::move(callback); }

    // Changes the grounded flag as a move would, with its event.
    void SetGrounded(bool value, float now) {
        if (grounded == value) return;
        grounded = value;
        lastGroundedChangeTime = now;
        GroundedChanged.Raise(value);
    }

protected:
    void OnUpdate() override {
        if (!drive || !motionInput) return;
        velocity = motionInput(SimulatedVelocity(), lastApplyGravity, lastSnapToGround);
        simulatedVelocity.reset();
    }
};
