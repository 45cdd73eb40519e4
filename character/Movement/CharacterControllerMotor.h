#pragma once

#include <cstdint>
#include <memory>

#include "character/Movement/IMotorCC.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Math/AnimationCurve.h"
#include "engine/Physics/RaycastHit.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "foundation/Utilities/PhysicsUtils.h"

namespace engine {
class CharacterController;
}

// Moves the character's capsule once a frame: asks the motion input for the velocity wanted, adds
// slope sliding and a pull to the ground, gravity and pending forces, moves the capsule controller
// and reports grounding, landings and turning. A plain component rather than a character behaviour,
// so it works from creation whether or not a character has started.
class CharacterControllerMotor : public SceneBehaviour, public IMotorCC, public ISaveableComponent {
    CAMPER_FIELDS(CharacterControllerMotor, SceneBehaviour, _gravity, _mass, _groundingForce, _slideThreshold,
                  _slideSpeed, _slopeSpeedMod, _pushForce, _collisionMask)

public:
    // What goes into a save slot.
    struct SaveData : engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, Height, Velocity, SimulatedVelocity, Position, Rotation,
                      IsGrounded)
    public:
        float Height = 0.0f;
        engine::Vector3 Velocity{0.0f};
        engine::Vector3 SimulatedVelocity{0.0f};
        engine::Vector3 Position{0.0f};
        engine::Quaternion Rotation{1, 0, 0, 0};
        bool IsGrounded = true;
    };

    // Heights closer than this (m) to the capsule's count as the same.
    static constexpr float HEIGHT_TOLERANCE = 0.01f;
    // Extra head room (m) the height check asks for above the target.
    static constexpr float HEAD_ROOM_MARGIN = 0.1f;
    // A move direction whose vertical part is below this comes down onto a body and does not push it.
    static constexpr float MIN_PUSH_DIRECTION_Y = -0.3f;

    bool IsGrounded() const override { return _isGrounded; }
    float LastGroundedChangeTime() const override { return _lastGroundedChangeTime; }
    float Gravity() const override { return _gravity; }
    engine::Vector3 Velocity() const override { return _velocity; }
    engine::Vector3 SimulatedVelocity() const override { return _simulatedVelocity; }
    engine::Vector3 GroundNormal() const override { return _groundNormal; }
    float TurnSpeed() const override { return _turnSpeed; }
    float GroundSurfaceAngle() const override;
    engine::CollisionFlags CollisionFlags() const override { return _collisionFlags; }
    uint32_t CollisionMask() const override { return _collisionMask; }
    float DefaultHeight() const override { return _defaultHeight; }
    float SlopeLimit() const override;
    float Height() const override;
    // Refuses a height that is not finite (logged); CanSetHeight is false for one.
    void SetHeight(float height) override;
    float Radius() const override;

    bool CanSetHeight(float height) const override;
    void ResetMotor() override;
    float GetSlopeSpeedMultiplier() const override;
    void Teleport(const engine::Vector3& position, const engine::Quaternion& rotation, bool resetMotor) override;
    // Throws std::invalid_argument for a mode other than Force, Impulse, VelocityChange or Acceleration.
    void AddForce(const engine::Vector3& force, engine::ForceMode mode, bool snapToGround) override;
    void SetMotionInput(MotionInputCallback callback) override { _motionInput = std::move(callback); }

    // The motor never places the character at a spawn point itself.
    bool CanMoveToSpawnPoint() const { return false; }
    void MoveToSpawnPoint() {}

    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    // Refuses, field by field, a value that is not finite and a height below twice the capsule's
    // radius, keeping the current one (logged).
    void LoadMembers(const engine::SaveRecord& data) override;

    void SetCollisionMask(uint32_t mask) { _collisionMask = mask; }
    void SetSlopeSpeedMod(engine::AnimationCurve curve) { _slopeSpeedMod = std::move(curve); }
    // Null once the controller is gone.
    engine::CharacterController* Controller() const { return _cController.Get(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

private:
    engine::Vector3 UpdateSlideVelocity(float dt);
    float GroundingTranslation();
    float SkinWidth() const;

    // units/s², stronger than real gravity so jumps feel snappy rather than floaty
    float _gravity = 21.0f;
    // kg, a grown person; divides the forces and impulses given to the character
    float _mass = 80.0f;
    // scales the downward pull (ground distance per frame) that keeps the capsule on slopes and steps
    float _groundingForce = 3.0f;
    // degrees; steeper ground makes the character slide, below the usual 45 slope limit so steep
    // but climbable ground still pushes back
    float _slideThreshold = 32.0f;
    // growth rate of the slide velocity on steep ground, per second
    float _slideSpeed = 0.1f;
    // speed factor over ground angle / slope limit while walking uphill; flat 1 until a designer shapes it
    engine::AnimationCurve _slopeSpeedMod = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    // impulse (N·s per unit of move direction) given to loose bodies the capsule walks into
    float _pushForce = 1.0f;
    // layers of the ground ray, the head-room check and pushable bodies; every layer but the
    // characters' own (hitboxes 12, capsules 13)
    uint32_t _collisionMask = PhysicsUtils::AllLayers & ~0x3000u;

    engine::RaycastHit _raycastHit;
    // A component of the motor's object, which may be removed before the motor: the motor then stops.
    engine::Ref<engine::CharacterController> _cController;
    engine::CollisionFlags _collisionFlags = engine::CollisionFlags::None;
    // Raw: the transform of the motor's own object, which outlives every component on it.
    engine::Transform* _cachedTransform = nullptr;
    MotionInputCallback _motionInput;
    float _lastGroundedChangeTime = 0.0f;
    float _defaultStepOffset = 0.0f;
    float _defaultHeight = 0.0f;
    float _lastYRotation = 0.0f;
    float _turnSpeed = 0.0f;
    bool _disableSnapToGround = false;
    bool _applyGravity = false;
    bool _isGrounded = true;
    bool _snapToGround = false;
    engine::Vector3 _externalForce{0.0f};
    engine::Vector3 _groundNormal{0.0f};
    engine::Vector3 _simulatedVelocity{0.0f};
    engine::Vector3 _slideVelocity{0.0f};
    engine::Vector3 _velocity{0.0f};
};
