#pragma once

#include <memory>

#include "character/Camera/ILookHandlerCC.h"
#include "character/Character/CharacterBehaviour.h"
#include "character/Movement/IMotorCC.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Rendering/Camera.h"
#include "engine/Serialization/SaveRecord.h"
#include "foundation/SaveSystem/ISaveableComponent.h"

// Turns the look input into the view after each frame's updates: pitch about the pitch pivot's local x,
// within the look limits, and unbounded yaw about the yaw pivot's local y. Sensitivity follows the option,
// scaled by the camera's zoom against the optioned field of view, and eases towards its target. It runs
// only while a look input is set; it is created disabled.
class CharacterLookHandler final : public CharacterBehaviour, public ILookHandlerCC, public ISaveableComponent {
    CAMPER_FIELDS(CharacterLookHandler, CharacterBehaviour, _camera, _xTransform, _yTransform, _lookLimits)

public:
    static constexpr float INPUT_DELTA_MOD = 200.0f;

    // The view angles in a save slot: pitch, then yaw, in degrees.
    struct LookHandlerSaveData : engine::SaveRecord {
        CAMPER_FIELDS(LookHandlerSaveData, engine::SaveRecord, ViewAngles)
    public:
        engine::Vector2 ViewAngles{0.0f};
    };

    engine::Vector2 ViewAngles() const override { return _viewAngles; }
    engine::Vector2 LookInput() const override { return _lookInput; }
    engine::Vector2 LookDelta() const override { return _lookDelta; }
    void SetLookInput(LookHandlerInputDelegate input) override;
    void SetAdditiveLookInput(LookHandlerInputDelegate input) override { _additiveInput = std::move(input); }

    // Levels the view and puts both pivots back on their parents' origins, for seating the player.
    void ResetView();
    float ClampAngle(float angle) const;
    // The eased sensitivity of the last frame.
    float Sensitivity() const { return _sensitivity; }

    void SetPivots(engine::Transform* xTransform, engine::Transform* yTransform);
    void SetCamera(engine::Camera* camera) { _camera = camera; }
    void SetLookLimits(engine::Vector2 limits) { _lookLimits = limits; }

    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    // Angles that are not finite are refused and the current ones kept; the pivots follow next frame.
    void LoadMembers(const engine::SaveRecord& data) override;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnBehaviourStart(ICharacter& character) override;
    void OnBehaviourEnable(ICharacter& character) override;
    void OnBehaviourDisable(ICharacter& character) override;

private:
    void LevelViewToBody();
    // The option's field of view, or the default where it is not yet a usable angle.
    static float OptionFieldOfView();

    // Optional: the camera whose field of view scales the sensitivity (zooming in turns slower).
    engine::Ref<engine::Camera> _camera;
    // The pitch pivot (the head).
    engine::Ref<engine::Transform> _xTransform;
    // The yaw pivot (the body).
    engine::Ref<engine::Transform> _yTransform;
    // Degrees, pitch minimum and maximum; up to 60 above and 90 below the horizon.
    engine::Vector2 _lookLimits{-60.0f, 90.0f};

    LookHandlerInputDelegate _additiveInput;
    LookHandlerInputDelegate _input;
    bool _hasFOVCamera = false;
    bool _hasPivots = false;
    float _sensitivity = 0.0f;
    engine::Vector2 _viewAngles{0.0f};
    engine::Vector2 _lookInput{0.0f};
    engine::Vector2 _lookDelta{0.0f};
    engine::Ref<IMotorCC> _motor;
    engine::EventToken _teleportToken = 0;
};
