#pragma once

#include "character/Character/CharacterBehaviour.h"
#include "character/Motion/EaseType.h"
#include "character/Tweens/ValueTween.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"

class IMotorCC;

// Keeps the camera root at eye height above the character: smooths the body's vertical steps (stairs,
// landings) while grounded, follows falls and jumps almost rigidly, and slides down and up when the
// character crouches or stands.
class CameraHeightController final : public CharacterBehaviour {
    CAMPER_FIELDS(CameraHeightController, CharacterBehaviour, _eyeHeight, _yLerpSpeed, _heightChangeEase,
                  _heightChangeDuration)

public:
    // The height the tween holds now, in metres of body height.
    float HeightTweenValue() const;

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnBehaviourEnable(ICharacter& character) override;
    void OnBehaviourDisable(ICharacter& character) override;
    void OnBehaviourDestroy(ICharacter& character) override;
    void OnLateUpdate() override;

private:
    void SetHeight(float height);
    float BaseHeight() const;

    float _eyeHeight = 1.7f;
    float _yLerpSpeed = 20.0f;
    EaseType _heightChangeEase = EaseType::QuadInOut;
    float _heightChangeDuration = 0.33f;

    ValueTween<float>* _tween = nullptr;
    float _lastYPosition = 0.0f;
    float _lerpSpeed = 0.0f;
    engine::Ref<IMotorCC> _motor;
    engine::EventToken _heightToken = 0;
};
