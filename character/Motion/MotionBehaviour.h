#pragma once

#include "character/Character/CharacterBehaviour.h"
#include "character/Motion/IMotionMixer.h"
#include "character/Motion/Spring3D.h"
#include "engine/Core/Ref.h"

// The base of every motion that is a character part: a position spring and an Euler-angle spring
// whose targets the motion sets, mixed by the mixer on the same object while the motion is enabled.
// A motion whose object has no mixer logs that once, when it is created, and stays idle.
class MotionBehaviour : public CharacterBehaviour, public IMixedMotion {
    CAMPER_FIELDS(MotionBehaviour, CharacterBehaviour, _multiplier, _ignoreParentMultiplier)

public:
    IMotionMixer* MotionMixer() const { return _motionMixer.Get(); }
    void SetMotionMixer(IMotionMixer* mixer) { _motionMixer = mixer; }

    // The motion's own strength, unclamped. Multiplier() is the mixer's weight handed down.
    float MotionMultiplier() const { return _multiplier; }
    void SetMotionMultiplier(float multiplier) { _multiplier = multiplier; }
    float FinalMultiplier() const { return _multiplier * _externalMultiplier; }

    bool IgnoreParentMultiplier() const { return _ignoreParentMultiplier; }
    // Ignoring fixes the handed-down weight at 1; heeding it again takes the mixer's current weight.
    void SetIgnoreParentMultiplier(bool ignore);

    float Multiplier() const override { return _externalMultiplier; }
    void SetMultiplier(float multiplier) override;
    glm::vec3 GetPosition(float deltaTime) override { return PositionSpring.Evaluate(deltaTime); }
    glm::quat GetRotation(float deltaTime) override;

    void SetTargetPosition(const glm::vec3& target) { PositionSpring.SetTargetValue(target * FinalMultiplier()); }
    void SetTargetRotation(const glm::vec3& target) { RotationSpring.SetTargetValue(target * FinalMultiplier()); }
    void SetTargetPosition(const glm::vec3& target, float multiplier) {
        PositionSpring.SetTargetValue(target * (_multiplier * multiplier * _externalMultiplier));
    }
    void SetTargetRotation(const glm::vec3& target, float multiplier) {
        RotationSpring.SetTargetValue(target * (_multiplier * multiplier * _externalMultiplier));
    }

    Spring3D PositionSpring{SpringSettings::Default()};
    // Euler angles in degrees.
    Spring3D RotationSpring{SpringSettings::Default()};

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual SpringSettings GetDefaultPositionSpringSettings() const { return SpringSettings::Default(); }
    virtual SpringSettings GetDefaultRotationSpringSettings() const { return SpringSettings::Default(); }

private:
    // The motion's own strength, set by designers (1: as the data says).
    float _multiplier = 1.0f;
    float _externalMultiplier = 1.0f;
    // For motions the mixer's weight must not reach (lean, retraction).
    bool _ignoreParentMultiplier = false;
    engine::Ref<IMotionMixer> _motionMixer;
};
