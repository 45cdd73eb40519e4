#pragma once

#include <cstdint>
#include <optional>

#include "character/Movement/CharacterMovementState.h"
#include "engine/Content/FieldMacros.h"
#include "foundation/Audio/AudioData.h"

// One frame that launches the character upwards; then the airborne state takes over. Jumps are
// counted from the ground: a short grace time after leaving a ledge still counts as the ground.
// The launch frame moves by the launch speed less half a frame of gravity, so the discrete flight
// follows the parabola through the jump height at any frame rate; frames after it in this state
// fall under the motor's gravity like the airborne ones.
class CharacterJumpState final : public CharacterMovementState {
    CAMPER_FIELDS(CharacterJumpState, CharacterMovementState, _jumpHeight, _jumpsCount, _jumpCooldown,
                  _coyoteJumpTime, _jumpAudio)

public:
    ~CharacterJumpState() override;

    MovementStateType StateType() const override { return MovementStateType::Jump; }
    float StepCycleLength() const override { return 1.0f; }
    bool ApplyGravity() const override { return Launched(); }
    bool SnapToGround() const override { return false; }

    bool IsValid() override;
    void OnEnter(MovementStateType prevStateType) override;
    void UpdateLogic() override;
    engine::Vector3 UpdateVelocity(const engine::Vector3& currentVelocity, float deltaTime) override;

    int MaxJumpsCount() const { return _maxJumpsCount; }
    // Takes effect at once while grounded, else on landing.
    void SetMaxJumpsCount(int count);
    int DefaultJumpsCount() const { return _jumpsCount; }
    void ResetJumpsCount() { _jumpsCountLeft = _maxJumpsCount; }
    int JumpsCountLeft() const { return _jumpsCountLeft; }

protected:
    void OnStateInitialized() override;

private:
    void OnGroundedChanged(bool grounded);
    bool IsGroundedWithCoyote() const;
    // True from the frame after the launch frame on.
    bool Launched() const;

    // Height of the jump's peak, units; the launch speed follows from it and the motor's gravity.
    float _jumpHeight = 1.0f;
    // Jumps before landing again, the ground jump included; 0 means no jumping until content sets it.
    int _jumpsCount = 0;
    // Seconds after landing before the next jump.
    float _jumpCooldown = 0.3f;
    // Seconds after leaving the ground during which a jump still counts as from the ground.
    float _coyoteJumpTime = 0.1f;
    // Played at the torso on every jump.
    AudioData _jumpAudio = AudioData::Default;

    int _jumpsCountLeft = 0;
    float _jumpTimer = -1.0f;
    int _maxJumpsCount = 0;
    // The frame the launch speed was given in; none until the first velocity asked after entering.
    std::optional<uint64_t> _launchFrame;
    // The motor listened to from initialisation on, active or not.
    engine::Ref<IMotorCC> _groundedSource;
    engine::EventToken _groundedToken = 0;
};
