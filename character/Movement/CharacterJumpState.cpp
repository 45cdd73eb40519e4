#include "character/Movement/CharacterJumpState.h"

#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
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
    Motor().SetHeight(Motor().DefaultHeight());
    --_jumpsCountLeft;
    Input().UseCrouchInput();
    Input().UseJumpInput();
    AudioDataExtensions::Play(Character().AudioPlayer(), _jumpAudio, BodyPoint::Torso);
}

engine::Vector3 CharacterJumpState::UpdateVelocity(const engine::Vector3& currentVelocity, float) {
    engine::Vector3 v = currentVelocity;
    // The launch speed that peaks at the jump height: v² = 2gh.
    if (_jumpHeight > 0.1f) v.y = std::sqrt(_jumpHeight * 2.0f * Motor().Gravity());
    return v;
}

void CharacterJumpState::UpdateLogic() { Controller().TrySetState(MovementStateType::Airborne); }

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
