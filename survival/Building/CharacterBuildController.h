#pragma once

#include "character/Motion/ShakeData.h"
#include "character/Character/CharacterBehaviour.h"
#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "foundation/Audio/AudioDataSO.h"
#include "foundation/Input/InputContext.h"
#include "foundation/PostProcessing/VolumeAnimationProfile.h"
#include "survival/Building/BuildingPiece.h"
#include "survival/Building/IBuildControllerCC.h"

// Holds the building piece preview while the player builds: its input context is active, Escape ends
// building, and after every frame the preview snaps to the best socket near the view or stands where
// the view meets a surface. Placing a piece of a structure goes on with a fresh copy; placing a free
// piece ends building. Enabled exactly while building.
class CharacterBuildController final : public CharacterBehaviour, public IBuildControllerCC {
    CAMPER_FIELDS(CharacterBuildController, CharacterBehaviour, _buildingContext, _buildSettings,
                  _effectSettings, _eventSettings)

public:
    // Layer 16: the building pieces, whose sockets a preview snaps to.
    static constexpr uint32_t PIECE_MASK = 0x10000u;
    static constexpr float SHAKE_RADIUS = 5.0f;

    struct BuildSettings {
        CAMPER_RECORD(BuildSettings, FollowCharacterRotation, ViewAngleThreshold, RotationSpeed, BuildRange)
        // A free preview turns with the character.
        bool FollowCharacterRotation = false;
        // Degrees off the view within which a socket is taken.
        float ViewAngleThreshold = 0.0f;
        // Degrees per unit of RotationOffset.
        float RotationSpeed = 0.0f;
        // Metres from the head to the sockets and surfaces a preview goes to.
        float BuildRange = 0.0f;
    };
    struct EffectSettings {
        CAMPER_RECORD(EffectSettings, CameraShake, CameraEffect, InvalidPlaceAudio)
        // Felt within 5 m of the builder at each placement.
        ShakeData CameraShake;
        // Played on the view for each placement; none plays nothing.
        engine::Ref<VolumeAnimationProfile> CameraEffect;
        // Played at the torso when placing is refused; none is silent.
        engine::Ref<AudioDataSO> InvalidPlaceAudio;
    };
    struct EventSettings {
        CAMPER_RECORD(EventSettings, OnBuildingStart, OnBuildingStop, ObjectPlaced)
        engine::DesignerEvent OnBuildingStart;
        engine::DesignerEvent OnBuildingStop;
        engine::DesignerEvent ObjectPlaced;
    };

    BuildingPiece* GetBuildingPiece() const override { return _buildingPiece.Get(); }
    float RotationOffset() const override { return _rotationOffset; }
    void SetRotationOffset(float offset) override { _rotationOffset = offset; }
    void SetBuildingPiece(BuildingPiece* buildingPiece) override;
    bool TryPlaceBuildingPiece() override;

    // The socket the preview would snap to from the head as it is now; null for none.
    Socket* FindSocket() const;
    // One placement update at once, as after each frame.
    void UpdatePlacement();

    const BuildSettings& GetBuildSettings() const { return _buildSettings; }
    void SetBuildSettings(const BuildSettings& settings) { _buildSettings = settings; }
    void SetCameraShake(const ShakeData& shake) { _effectSettings.CameraShake = shake; }
    void SetBuildingContext(InputContext* context) { _buildingContext = context; }
    void SetInvalidPlaceAudio(AudioDataSO* audio) { _effectSettings.InvalidPlaceAudio = audio; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    // The character, also before this part has started (it starts only once building does).
    ICharacter* Owner() const;
    void SetPreview(BuildingPiece* piece);
    void EndBuilding();
    void FinishPlacement();

    // The input context of building mode; none leaves the contexts alone.
    engine::Ref<InputContext> _buildingContext;
    BuildSettings _buildSettings;
    EffectSettings _effectSettings;
    EventSettings _eventSettings;

    engine::Ref<BuildingPiece> _buildingPiece;
    float _rotationOffset = 0.0f;
};
