/*
 * Turns kicks into a pitch and yaw offset in two stages: a timed blend sets the target of a
 * spring, and the spring's output is what the view receives. AddRecoil installs GetRecoil as the
 * look handler's input, and those calls advance everything, since UpdateMotion is empty. The time
 * step comes from the frame clock, so a second call in one frame advances the recoil twice.
 */
#include "character/Motion/CameraRecoilMotion.h"

#include <algorithm>
#include <cmath>

#include "character/Character/ICharacter.h"
#include "engine/Core/Time.h"

CameraRecoilMotion::CameraRecoilMotion(ICharacter& character) : _lookHandler(character.GetCC<ILookHandlerCC>()) {}

CameraRecoilMotion::~CameraRecoilMotion() {
    // The look handler would otherwise go on calling into a motion that is gone.
    if (_recoilActive)
        if (ILookHandlerCC* look = _lookHandler.Get()) look->SetAdditiveLookInput(nullptr);
}

void CameraRecoilMotion::SetRecoilSprings(const SpringSettings& recoilSpring, const SpringSettings& recoverySpring) {
    _recoilSpring = recoilSpring;
    _recoverySpring = recoverySpring;
    _spring.Adjust(_recoveryActive ? _recoverySpring : _recoilSpring);
}

void CameraRecoilMotion::AddRecoil(const glm::vec2& recoilToAdd, float duration) {
    if (_recoveryActive) _spring.Adjust(_recoilSpring);
    // Starting from the spring's output, not the old target, keeps a new kick from making the view
    // jump.
    _startRotation = _currentRotation = _springValue;
    // Reads _recoveryActive, so the flag may be cleared only afterwards. A kick of -1 on a running
    // target of -2 gives -3.
    _targetRotation = (_recoveryActive ? _springValue : _targetRotation) + recoilToAdd;
    _interpolation = 0.0f;
    // The floor avoids dividing by zero for an instant kick.
    _inverseDuration = 1.0f / std::max(duration, 0.001f);
    _recoveryActive = false;
    if (!_recoilActive)
        if (ILookHandlerCC* look = _lookHandler.Get()) look->SetAdditiveLookInput([this] { return GetRecoil(); });
    _recoilActive = true;
}

glm::vec2 CameraRecoilMotion::GetRecoil() {
    if (!_recoilActive) return glm::vec2(0);
    const float dt = engine::Time::DeltaTime();
    if (!_recoveryActive) {
        const glm::vec2 delta = _lookHandler ? glm::vec2(_lookHandler->LookDelta()) : glm::vec2(0);
        if (delta.x > 0.0f) _xControlled += delta.x;
        _yControlled += delta.y;

        // Negative pitch turns the view up: only an upward kick recovers.
        if (_interpolation >= RECOVERY_START && _targetRotation.x < 0.0f) {
            if (_xControlled > std::abs(_targetRotation.x)) OnRecoilStop();
            _recoveryActive = true;
            _spring.Adjust(_recoverySpring);
            const float h = std::abs(_targetRotation.y * 0.5f);
            // Settles where the kick and the player's counter-movement cancel out: with a target
            // pitch of -4 and 1.5 pulled down, the spring goes to -1.5. Yaw is held within half
            // the kick.
            _spring.SetTargetValue(std::max(_targetRotation.x, -_xControlled), std::clamp(-_yControlled, -h, h));
        } else {
            // Counts in durations and runs past 1 to time the hold: a 0.1 s kick peaks at 0.1 s
            // and may recover from 0.135 s.
            _interpolation = std::min(_interpolation + dt * _inverseDuration, 2.0f);
            _currentRotation = glm::mix(_startRotation, _targetRotation, std::clamp(_interpolation, 0.0f, 1.0f));
            _spring.SetTargetValue(_currentRotation);
        }
    }
    _springValue = _spring.Evaluate(dt);
    if (_recoveryActive && _spring.IsIdle()) OnRecoilStop();
    return _springValue;
}

void CameraRecoilMotion::OnRecoilStop() {
    _currentRotation = _targetRotation = glm::vec2(0);
    _recoilActive = _recoveryActive = false;
    if (ILookHandlerCC* look = _lookHandler.Get()) look->SetAdditiveLookInput(nullptr);
    _spring.Reset();
    _spring.Adjust(_recoilSpring);
    _xControlled = _yControlled = 0.0f;
}
