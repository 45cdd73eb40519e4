#pragma once

#include "engine/Content/EventChannel.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "engine/Widgets/Button.h"
#include "engine/Widgets/ButtonSpriteAnimator.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/Sprite.h"

// The game's switchboard on the on-screen controls: walking or driving, the survival book open or
// closed, something carried or not. While driving the use button becomes the exit-the-van button.
class TactylRig final : public engine::Behaviour {
    CAMPER_FIELDS(TactylRig, engine::Behaviour, joystickGO, touchZoneGO, runButtonGO, jumpButtonGO,
                  crouchButtonGO, dropButtonGO, cameraButtonGO, photoButton,
                  _onSurvivalBookShowScriptableEvent, _onSurvivalBookHideScriptableEvent,
                  _onObjectCarryStartEvent, _onObjectCarryEndEvent, carryingObject, useButton,
                  useButtonHandSprite, useButtonExitCarSprite, useButtonPlayerTransform,
                  useButtonVehicleTransform, _useButtonSpriteAnimator, _useButtonParentRect)

public:
    // Seconds of game time between two looks at the drop key.
    static constexpr float DROP_WATCH_INTERVAL = 0.33f;

    void DisableRig(bool disableUseButton);
    void EnableRig(bool enableUseButton);
    void EnableUseButton();
    void DisableUseButton();
    bool UseButtonEnabled() const;
    void EnableTouchZone();
    void EnableCameraButton();
    void DisableCameraButton();
    bool CameraButtonEnabled() const;
    void ChangeUseButtonSprite_Hand();
    void ChangeUseButtonSprite_ExitCar();

    void HandleSurvivalBookShow(engine::SceneObject* book);
    void HandleSurvivalBookHide(engine::SceneObject* book);
    void HandleObjectCarryStart();
    void HandleObjectCarryEnd();

    bool CarryingObject() const { return carryingObject; }
    engine::SceneObject* Joystick() const { return joystickGO.Get(); }
    engine::SceneObject* UseButton() const { return useButton.Get(); }
    engine::Button* PhotoButton() const { return photoButton.Get(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine DropWatch();
    void ChangeUseButton(engine::Sprite* sprite, engine::RectTransform* place);
    static void SetActive(const engine::Ref<engine::SceneObject>& object, bool active);

    engine::Ref<engine::SceneObject> joystickGO;
    engine::Ref<engine::SceneObject> touchZoneGO;
    engine::Ref<engine::SceneObject> runButtonGO;
    engine::Ref<engine::SceneObject> jumpButtonGO;
    engine::Ref<engine::SceneObject> crouchButtonGO;
    engine::Ref<engine::SceneObject> dropButtonGO;
    engine::Ref<engine::SceneObject> cameraButtonGO;
    // Opens photo mode; the HUD binds its click.
    engine::Ref<engine::Button> photoButton;
    // Each may be set in the scene; left empty, the channel of the same name is used.
    engine::Ref<engine::EventChannel> _onSurvivalBookShowScriptableEvent;
    engine::Ref<engine::EventChannel> _onSurvivalBookHideScriptableEvent;
    engine::Ref<engine::EventChannel> _onObjectCarryStartEvent;
    engine::Ref<engine::EventChannel> _onObjectCarryEndEvent;
    bool carryingObject = false;
    engine::Ref<engine::SceneObject> useButton;
    engine::Ref<engine::Sprite> useButtonHandSprite;
    engine::Ref<engine::Sprite> useButtonExitCarSprite;
    // Where the use button sits when walking and when driving.
    engine::Ref<engine::RectTransform> useButtonPlayerTransform;
    engine::Ref<engine::RectTransform> useButtonVehicleTransform;
    // Taken from the use button and its parent when left empty.
    engine::Ref<engine::ButtonSpriteAnimator> _useButtonSpriteAnimator;
    engine::Ref<engine::RectTransform> _useButtonParentRect;

    engine::EventToken _bookShowToken = 0;
    engine::EventToken _bookHideToken = 0;
    engine::EventToken _carryStartToken = 0;
    engine::EventToken _carryEndToken = 0;
    engine::RoutineHandle _dropWatch;
};
