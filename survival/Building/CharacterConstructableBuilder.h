#pragma once

#include "character/Motion/ShakeData.h"
#include "character/Character/CharacterBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "foundation/Audio/AudioDataSO.h"
#include "survival/Building/IConstructable.h"
#include "survival/Building/IConstructableBuilderCC.h"

// A few times a second (in physics steps), finds the closest unfinished construction in front of the
// character; on request adds one unit of material to it from the inventory. Detection runs while the
// component is enabled; the building-preview input switches it.
class CharacterConstructableBuilder final : public CharacterBehaviour, public IConstructableBuilderCC {
    CAMPER_FIELDS(CharacterConstructableBuilder, CharacterBehaviour, _updateCooldown, _maxDetectionDistance,
                  _maxDetectionAngle, _cancelPreviewDuration, _addMaterialShake, _invalidAddMaterialAudio)

public:
    void SetAddMaterialShake(const ShakeData& shake) { _addMaterialShake = shake; }
    // Layer 16: the building pieces.
    static constexpr uint32_t PIECE_MASK = 0x10000u;

    IConstructable* ConstructableInView() const override { return _constructableInView.Get(); }
    bool DetectionEnabled() const override { return Enabled(); }
    void SetDetectionEnabled(bool enabled) override;
    float CancelPreviewProgress() const { return _cancelPreviewProgress; }
    // Cancelling a frame by holding a key is not part of the game: the progress stays 0.
    void StartCancellingPreview() override {}
    void StopCancellingPreview() override;
    bool TryAddMaterialFromPlayer() override;
    bool TryAddMaterial(const BuildMaterialDefinition* material) override;

    // One detection step at once, whatever the timer says.
    void Detect();

    void SetInvalidAddMaterialAudio(AudioDataSO* audio) { _invalidAddMaterialAudio = audio; }

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnFixedUpdate() override;

private:
    void SetConstructableInView(IConstructable* constructable);
    void SetCancelPreviewProgress(float progress);
    void PlayRefusal();
    void ShakeOnAdd();

    static constexpr float SHAKE_RADIUS = 5.0f;
    // Seconds of physics time between detections; 0.2 follows the view without a query every step.
    float _updateCooldown = 0.2f;
    // Metres; farther constructions are not found.
    float _maxDetectionDistance = 7.0f;
    // Degrees off the character's forward direction; 20 is what the player is facing.
    float _maxDetectionAngle = 20.0f;
    // Seconds of holding that would cancel a frame; unused, as cancelling is not part of the game.
    float _cancelPreviewDuration = 0.35f;
    // Felt within 5 m for each unit added.
    ShakeData _addMaterialShake;
    // The refusal sound, at the torso; none is silent.
    engine::Ref<AudioDataSO> _invalidAddMaterialAudio;

    engine::Ref<IConstructable> _constructableInView;
    engine::Ref<engine::Transform> _characterTransform;
    float _cancelPreviewProgress = 0.0f;
    // Physics time of the next detection.
    float _updateTimer = 0.0f;
};
