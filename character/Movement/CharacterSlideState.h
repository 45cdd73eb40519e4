#pragma once

#include "character/Movement/CharacterMovementState.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Math/AnimationCurve.h"
#include "foundation/Audio/AudioData.h"

// A low slide that carries the speed the character came in with, pushed by an impulse that fades
// along a curve, and that runs downhill.
class CharacterSlideState final : public CharacterMovementState {
    CAMPER_FIELDS(CharacterSlideState, CharacterMovementState, _slideSpeed, _slideImpulse, _slideAcceleration,
                  _slideHeight, _slideEnterSpeed, _minSlideSpeed, _slideStopSpeed, _inputFactor, _slopeFactor,
                  _slideAudio, _slideAudioDuration)

public:
    MovementStateType StateType() const override { return MovementStateType::Slide; }
    // No steps while sliding.
    float StepCycleLength() const override { return std::numeric_limits<float>::infinity(); }
    bool ApplyGravity() const override { return false; }
    bool SnapToGround() const override { return true; }

    bool IsValid() override;
    void OnEnter(MovementStateType prevStateType) override;
    void UpdateLogic() override;
    engine::Vector3 UpdateVelocity(const engine::Vector3& currentVelocity, float deltaTime) override;
    void OnExit() override;

protected:
    void OnStateInitialized() override;

private:
    // Impulse factor over seconds since the slide began; empty gives 0, so content sets it.
    engine::AnimationCurve _slideSpeed;
    // Scale of the entry impulse, units per second at a curve value of 1.
    float _slideImpulse = 10.0f;
    // How fast the velocity follows the slide's target, per second.
    float _slideAcceleration = 10.0f;
    // Capsule height while sliding, units.
    float _slideHeight = 1.0f;
    // Impulse factor over the speed at entry; empty gives 0, so content sets it.
    engine::AnimationCurve _slideEnterSpeed;
    // Horizontal units per second needed to start a slide.
    float _minSlideSpeed = 4.0f;
    // Below this speed the slide may hand over to run or crouch.
    float _slideStopSpeed = 2.0f;
    // How much the stick steers the slide; 0, not at all.
    float _inputFactor = 0.0f;
    // How strongly downhill ground pulls the slide along.
    float _slopeFactor = 2.0f;
    // Looped at the feet for the first part of the slide.
    AudioData _slideAudio = AudioData::Default;
    // Seconds the slide sound holds before it fades.
    float _slideAudioDuration = 0.3f;

    float _initialSlideImpulseMod = 0.0f;
    bool _jumpInputPressed = false;
    int _slideAudioLoopId = -1;
    engine::Vector3 _slideDirection{0.0f};
    float _slideStartTime = 0.0f;
};
