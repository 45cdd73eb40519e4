#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "foundation/Audio/DelayedSimpleAudioData.h"
#include "survival/Wieldables/IWieldable.h"

namespace engine {
class Renderer;
}

// The base of every hand-held thing. It is hidden and its object inactive until the controller equips
// it; equipping and holstering are timed routines on the scaled game clock, and from the end of
// equipping to the end of holstering its own speed group counts in the character's movement speed.
class Wieldable : public SceneBehaviour,
                  public IWieldable,
                  public ICrosshairHandler,
                  public IMovementSpeedHandler {
    CAMPER_FIELDS(Wieldable, SceneBehaviour, _baseCrosshair, _equipDuration, _equipAudio, _holsterDuration,
                  _holsterAudio)

public:
    enum class WieldableStateType : int32_t { Hidden = 0, Equipping = 1, Equipped = 2, Holstering = 3 };

    static constexpr std::string_view NO_MOTION_ERROR = "No motion handler found under this wieldable!";
    static constexpr std::string_view NO_ANIMATOR_ERROR = "No animator found found under this wieldable!";
    static constexpr std::string_view CHARACTER_CHANGED_ERROR =
        "The parent character has been changed, this is not supported in the current version.";
    static constexpr std::string_view NO_RENDERERS_ERROR = "This wieldable has no renderers.";

    Wieldable();
    ~Wieldable() override;

    ICharacter* Character() const override { return _character.Get(); }
    IWieldableMotion* Motion() const override { return _motion; }
    IAnimator* Animation() const override { return _animation; }
    IAudioPlayer* AudioPlayer() const override;
    bool IsGeometryVisible() const override { return _isGeometryVisible; }
    void SetIsGeometryVisible(bool visible) override;
    void SetCharacter(ICharacter* character) override;
    engine::Routine Equip() override;
    engine::Routine Holster(float holsterSpeed) override;
    engine::SceneObject* WieldableObject() const override { return &GetSceneObject(); }

    int CrosshairIndex() const override { return _currentCrosshairIndex; }
    void SetCrosshairIndex(int index) override;
    float Accuracy() const override { return _accuracy; }
    void ResetCrosshair() override { SetCrosshairIndex(_baseCrosshair); }
    bool IsCrosshairActive() const override { return true; }

    MovementModifierGroup& SpeedModifier() override { return _speedModifier; }

    WieldableStateType State() const { return _state; }

    float EquipDuration() const { return _equipDuration; }
    float HolsterDuration() const { return _holsterDuration; }
    void SetDurations(float equip, float holster) {
        _equipDuration = equip;
        _holsterDuration = holster;
    }
    void SetAudio(std::vector<DelayedSimpleAudioData> equip, std::vector<DelayedSimpleAudioData> holster) {
        _equipAudio = std::move(equip);
        _holsterAudio = std::move(holster);
    }
    void SetBaseCrosshair(int index) { _baseCrosshair = index; }

    // Brings a wieldable whose equip or holster routine was cut off (its routine's host went inactive)
    // to rest: hidden, its object inactive, its speed out of the character's. Nothing otherwise.
    void SettleCutRoutine();

    // Each clip after its delay divided by `speed`, at the hands; nothing without an audio player.
    void PlayAudio(const std::vector<DelayedSimpleAudioData>& clips, float speed);

protected:
    void OnCreate() override;

    void SetState(WieldableStateType state);
    void SetAccuracy(float accuracy) { _accuracy = accuracy; }
    virtual void OnStateChanged(WieldableStateType /*state*/) {}
    virtual void OnCharacterChanged(ICharacter* /*character*/) {}

private:
    void CollectRenderers(engine::SceneObject& object);

    int _baseCrosshair = 0;
    float _equipDuration = 0.5f;
    std::vector<DelayedSimpleAudioData> _equipAudio;
    float _holsterDuration = 0.5f;
    std::vector<DelayedSimpleAudioData> _holsterAudio;

    WieldableStateType _state = WieldableStateType::Hidden;
    bool _isGeometryVisible = true;
    bool _renderersCollected = false;
    std::vector<engine::Ref<engine::Renderer>> _renderers;
    engine::Ref<ICharacter> _character;
    // Components of this object or below it, so they live as long as it.
    IWieldableMotion* _motion = nullptr;
    IAnimator* _animation = nullptr;
    std::unique_ptr<IAnimator> _multiAnimator;
    // Of this object, or of the character (which holds this wieldable below itself); see AudioPlayer().
    IAudioPlayer* _ownAudioPlayer = nullptr;
    MovementModifierGroup _speedModifier;
    // The one entry this wieldable lists in the character's speed group, so it removes that same entry.
    ModifierDelegate _characterSpeedModifier;
    float _accuracy = 1.0f;
    int _currentCrosshairIndex = 0;
};
