#pragma once

#include <limits>

#include "character/Character/CharacterBehaviour.h"
#include "character/Movement/IMotorCC.h"
#include "character/Movement/IMovementControllerCC.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Physics/RaycastHit.h"
#include "foundation/Surfaces/SurfaceDefinition.h"
#include "foundation/Surfaces/SurfaceEffectType.h"

// Plays the ground's footstep effect at the end of each step, louder the faster the character goes
// (hard while running, soft otherwise), and the ground's fall-impact effect on a hard landing. The last
// surface stepped on scales the movement controller's speed, acceleration and deceleration.
class FootstepsController final : public CharacterBehaviour {
    CAMPER_FIELDS(FootstepsController, CharacterBehaviour, _raycastDistance, _raycastRadius, _minVolumeSpeed,
                  _maxVolumeSpeed, _fallImpactThreshold, _maxFallImpactThreshold)

public:
    // Layers 0, 9, 14, 15 and 16: the ground, props and building pieces a foot can land on.
    static constexpr uint32_t GROUND_MASK = 115201u;
    // The probe starts this far above the feet, so a foot sunk a little into the ground still finds it.
    static constexpr float PROBE_RAISE = 0.3f;
    // Game seconds in which a second landing is not heard.
    static constexpr float FALL_IMPACT_COOLDOWN = 0.3f;

    // Each step and hard landing that found ground: the surface it played on (none when the ground has
    // none), the effect and the volume, for whoever shows what the feet do.
    engine::Event<const SurfaceDefinition*, SurfaceEffectType, float> EffectPlayed;

    SurfaceDefinition* LastSteppedSurface() const { return _lastSurface.Get(); }
    void SetLastSteppedSurface(SurfaceDefinition* surface) {
        _lastSurface = surface;
        _hasLastSurface = surface != nullptr;
    }

    // Hard footsteps while running, soft ones otherwise.
    static SurfaceEffectType GetEffectType(MovementStateType state) {
        return state == MovementStateType::Run ? SurfaceEffectType::HardFootstep : SurfaceEffectType::SoftFootstep;
    }

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnBehaviourEnable(ICharacter& character) override;
    void OnBehaviourDisable(ICharacter& character) override;

private:
    void OnFootstep();
    void OnFallImpact(float landingSpeed);
    bool CheckGround(engine::RaycastHit& hit) const;

    // Metres below the raised probe start that still count as ground.
    float _raycastDistance = 0.3f;
    // Metres; the sphere that finds the ground when the ray falls into a gap.
    float _raycastRadius = 0.3f;
    // Units per second; at or below it a step is at the quietest, 1/7 of full with the defaults.
    float _minVolumeSpeed = 1.0f;
    // Units per second; a sprint's speed, at which steps are at full volume.
    float _maxVolumeSpeed = 7.0f;
    // Units per second of landing speed above which a landing is heard; a normal jump lands below it.
    float _fallImpactThreshold = 5.0f;
    // Units per second; with the threshold it sets how quickly a landing reaches full volume.
    float _maxFallImpactThreshold = 12.0f;

    engine::Ref<SurfaceDefinition> _lastSurface;
    engine::Ref<IMovementControllerCC> _movement;
    float _fallImpactTimer = -std::numeric_limits<float>::infinity();
    bool _hasLastSurface = false;
    engine::Ref<IMotorCC> _motor;

    engine::EventToken _stepToken = 0;
    engine::EventToken _fallToken = 0;
    ModifierDelegate _speedModifier;
    ModifierDelegate _accelerationModifier;
    ModifierDelegate _decelerationModifier;
};
