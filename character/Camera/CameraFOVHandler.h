#pragma once

#include <string>

#include "character/Camera/IFOVHandlerCC.h"
#include "character/Character/CharacterBehaviour.h"
#include "character/Motion/EaseType.h"
#include "character/Tweens/ValueTween.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Math/AnimationCurve.h"
#include "engine/Rendering/Camera.h"
#include "engine/Routines/Routine.h"

class IMotorCC;

// Owns the world camera's field of view and the view model's: follows the player's field-of-view
// option, lets held items zoom both with timed tweens, and widens or narrows the camera a little by
// the character's speed, height and time in the air. The view model's field of view goes to the
// shaders as a global value.
class CameraFOVHandler final : public CharacterBehaviour, public IFOVHandlerCC {
    CAMPER_FIELDS(CameraFOVHandler, CharacterBehaviour, _baseViewModelFOV, _viewModelEaseType,
                  _viewModelFOVEnabledProperty, _viewModelFOVProperty, _camera, _cameraEaseType,
                  _airborneFOVMod, _speedFOVMultiplier, _heightFOVMultiplier, globalFOVMultiplier)

public:
    float CameraFOV() const override;
    float ViewModelFOV() const override;
    float ViewModelSize() const override;
    void SetViewModelSize(float size) override;
    void SetCameraFOV(float fovMod, float duration, float delay) override;
    void SetViewModelFOV(float fov, float duration, float delay) override;

    // The smoothed factor of speed, height and air.
    float MovementFOVMod() const { return _cameraFOVMod; }

    // A last factor on the camera's field of view.
    float globalFOVMultiplier = 1.0f;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnBehaviourStart(ICharacter& character) override;

private:
    engine::Routine C_Update();
    void UpdateFrame();
    void OnFieldOfViewChanged(float fov);

    float _baseViewModelFOV = 60.0f;
    EaseType _viewModelEaseType = EaseType::QuadInOut;
    std::string _viewModelFOVEnabledProperty = "_FOVEnabled";
    std::string _viewModelFOVProperty = "_FOV";
    engine::Ref<engine::Camera> _camera;
    EaseType _cameraEaseType = EaseType::QuadInOut;
    float _airborneFOVMod = 1.05f;
    // By horizontal speed in metres per second, and by the motor's height in metres.
    engine::AnimationCurve _speedFOVMultiplier{{0.0f, 1.0f}, {1.0f, 1.0f}};
    engine::AnimationCurve _heightFOVMultiplier{{0.0f, 1.0f}, {1.0f, 1.0f}};

    ValueTween<float>* _viewModelFOVTween = nullptr;
    ValueTween<float>* _cameraFOVTween = nullptr;
    float _cameraFOVTweenMod = 1.0f;
    float _cameraFOVMod = 1.0f;
    int _viewModelFOVId = 0;
    engine::Ref<IMotorCC> _motor;
    engine::EventToken _optionToken = 0;
    bool _listeningToOption = false;
    // One per object: it runs on while the part is disabled, and ends only with the object's routines.
    engine::RoutineHandle _updateRoutine;
};
