#pragma once

#include "character/Camera/IBodyLeanHandlerCC.h"
#include "character/Character/CharacterBehaviour.h"
#include "character/Motion/LeanMotion.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "foundation/Audio/AudioData.h"

class IMotorCC;

// Leans the body to peek around a corner: never while moving fast or in the air, and only as far as a
// sphere cast from the head finds room; returns to the centre by itself once leaning is no longer
// possible. Drives the head's and the held item's lean motions alike.
class BodyLeanHandler final : public CharacterBehaviour, public IBodyLeanHandlerCC {
    CAMPER_FIELDS(BodyLeanHandler, CharacterBehaviour, _leanCooldown, _obstructionMask, _obstructionPadding,
                  _maxLeanObstructionCutoff, _maxAllowedCharacterSpeed, _referenceTransform, _bodyLeanMotion,
                  _wieldableLeanMotion, _leanAudio)

public:
    static constexpr float CAST_RADIUS = 0.2f;

    BodyLeanState LeanState() const override { return _leanState; }
    void SetLeanState(BodyLeanState leanState) override;
    bool CanLean(BodyLeanState leanState);
    // The share of a full lean there is room for (1 unobstructed).
    float MaxLeanPercent() const { return _maxLeanPercent; }

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnUpdate() override;

private:
    void ApplyState(BodyLeanState leanState);
    void SetLeanPercent(float percent);

    float _leanCooldown = 0.2f;
    uint32_t _obstructionMask = 0;
    float _obstructionPadding = 0.15f;
    float _maxLeanObstructionCutoff = 0.35f;
    float _maxAllowedCharacterSpeed = 4.0f;
    engine::Ref<engine::Transform> _referenceTransform;
    engine::Ref<LeanMotion> _bodyLeanMotion;
    engine::Ref<LeanMotion> _wieldableLeanMotion;
    AudioData _leanAudio;

    float _leanTimer = 0.0f;
    float _maxLeanPercent = 1.0f;
    engine::Ref<IMotorCC> _motor;
    BodyLeanState _leanState = BodyLeanState::Center;
};
