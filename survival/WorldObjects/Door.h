#pragma once

#include <string_view>

#include "character/Damage/IDamageReceiver.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Routines/Routine.h"
#include "foundation/Audio/AudioDataSO.h"

class ICharacter;
class IHoverableInteractable;
class IInteractable;

// A door on an interactable: swings open away from whoever uses it and closes on the next use, pushes
// characters out of its way while it moves, and only shakes while locked. A hit hard enough throws a
// closed door open as if the hitter had used it.
class Door final : public SceneBehaviour, public IDamageReceiver {
    CAMPER_FIELDS(Door, SceneBehaviour, _damageRequiredToOpen, _interactCooldown, _openRotation,
                  _animationSpeed, _lockedAnimationDuration, _lockedAnimationRange, _lockedRandomRotation,
                  _openAudio, _closeAudio, _isLocked)

public:
    static constexpr std::string_view CLOSED_TITLE = "Open";
    static constexpr std::string_view OPEN_TITLE = "Close";
    // Within this many degrees of a rotation the door counts as there.
    static constexpr float ANGLE_TOLERANCE = 0.5f;
    // The characters' layer.
    static constexpr uint32_t CHARACTER_LAYER_MASK = 0x2000;
    static constexpr float PUSH_SPEED = 0.5f;

    ICharacter* Character() const override { return nullptr; }
    DamageResult ReceiveDamage(float damage) override;
    DamageResult ReceiveDamage(float damage, const DamageArgs& args) override;

    bool IsClosed() const;
    bool IsLocked() const { return _isLocked; }
    void SetLocked(bool locked) { _isLocked = locked; }
    void SetOpenRotation(const engine::Vector3& degrees) { _openRotation = degrees; }

    // Degrees between two rotations; 0 when they are nearly the same.
    static float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnInteracted(IInteractable& interactable, ICharacter& character);
    // `sourceForward`: which way the one who opens it faces.
    void Toggle(const engine::Vector3& sourceForward);
    engine::Routine C_Swing(engine::Vector3 sourceForward);
    engine::Routine C_LockedShake();
    void PushCharacters(bool characterIsInFront);
    void SetTitle(std::string_view title);

    float _damageRequiredToOpen = 30.0f;
    float _interactCooldown = 0.5f;
    engine::Vector3 _openRotation{0.0f};
    float _animationSpeed = 1.0f;
    float _lockedAnimationDuration = 1.0f;
    float _lockedAnimationRange = 18.0f;
    engine::Vector2 _lockedRandomRotation{0.0f};
    engine::Ref<AudioDataSO> _openAudio;
    engine::Ref<AudioDataSO> _closeAudio;
    bool _isLocked = false;

    engine::Ref<IHoverableInteractable> _interactable;
    engine::EventToken _interacted = 0;
    engine::Quaternion _closedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::BoxCollider> _collider;
    float _interactTimer = 0.0f;
    engine::RoutineHandle _routine;
};
