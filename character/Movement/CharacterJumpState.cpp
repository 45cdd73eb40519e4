#include "character/Movement/CharacterJumpState.h"

#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "foundation/Audio/AudioDataExtensions.h"

CAMPER_REGISTER_TYPE(CharacterJumpState)

CharacterJumpState::~CharacterJumpState() {
    // The motor may be freed first when the whole character goes; the handle knows.
    if (IMotorCC* motor = _groundedSource.Get()) motor->GroundedChanged.Remove(_groundedToken);
}

void CharacterJumpState::OnStateInitialized() {
    _groundedSource = &Motor();
    _groundedToken = Motor().GroundedChanged.Add([this](bool grounded) { OnGroundedChanged(grounded); });
    _jumpTimer = -1.0f;
    _maxJumpsCount = _jumpsCountLeft = _jumpsCount;
}

bool CharacterJumpState::IsGroundedWithCoyote() const {
    if (GameTime() < Motor().LastGroundedChangeTime() + _coyoteJumpTime) return true;
    return Motor().IsGrounded();
}

bool CharacterJumpState::IsValid() {
    if (!Motor().CanSetHeight(Motor().DefaultHeight())) return false;
    // Having left the ground without jumping costs the ground jump; only the air jumps remain.
    if (_jumpsCountLeft == _maxJumpsCount && !IsGroundedWithCoyote()) --_jumpsCountLeft;
    return _jumpsCountLeft >= 1 && _jumpTimer < GameTime();
}

void CharacterJumpState::OnEnter(MovementStateType) {
    _launchFrame.reset();
    Motor().SetHeight(Motor().DefaultHeight());
    --_jumpsCountLeft;
    Input().UseCrouchInput();
    Input().UseJumpInput();
    AudioDataExtensions::Play(Character().AudioPlayer(), _jumpAudio, BodyPoint::Torso);
}

bool CharacterJumpState::Launched() const {
    return _launchFrame && engine::Time::FrameCount() > *_launchFrame;
}

engine::Vector3 CharacterJumpState::UpdateVelocity(const engine::Vector3& currentVelocity, float deltaTime) {
    // Past the launch frame the motor's gravity carries the flight on.
    if (Launched()) return currentVelocity;
    _launchFrame = engine::Time::FrameCount();
    engine::Vector3 v = currentVelocity;
    // The launch speed that peaks at the jump height (v² = 2gh), less the half frame of gravity the
    // launch frame's move would have lost to it: each frame then moves exactly as the parabola does.
    if (_jumpHeight > 0.1f)
        v.y = std::sqrt(_jumpHeight * 2.0f * Motor().Gravity()) - 0.5f * Motor().Gravity() * deltaTime;
    return v;
}

void CharacterJumpState::UpdateLogic() {
    IMovementControllerCC& c = Controller();
    if (c.TrySetState(MovementStateType::Airborne) || !Launched() || !Motor().IsGrounded()) return;
    // The launch move met walkable ground and never left it: the jump ends there as a landing would.
    OnGroundedChanged(true);
    if (!c.TrySetState(MovementStateType::Idle)) c.TrySetState(MovementStateType::Walk);
}

void CharacterJumpState::OnGroundedChanged(bool grounded) {
    if (!grounded) return;
    _jumpTimer = GameTime() + _jumpCooldown;
    _jumpsCountLeft = _maxJumpsCount;
}

void CharacterJumpState::SetMaxJumpsCount(int count) {
    _maxJumpsCount = count;
    if (IsInitialized() && Motor().IsGrounded()) _jumpsCountLeft = count;
}

CAMPER_DEFINE_FIELDS(CharacterJumpState)
