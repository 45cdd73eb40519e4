/*
 * Ties a motion to the mixer on its object: creation sets up the springs and finds the mixer,
 * enabling registers the motion and disabling removes it. The weights are multiplied in when a
 * target is set, so a changed weight reaches the springs only with the next target.
 */
#include "character/Motion/MotionBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Quat.h"

void MotionBehaviour::SetIgnoreParentMultiplier(bool ignore) {
    _ignoreParentMultiplier = ignore;
    // The mixer hands its weight out only when it changes or a motion is added, so the current one
    // is fetched here.
    if (ignore)
        _externalMultiplier = 1.0f;
    else if (IMotionMixer* mixer = _motionMixer.Get())
        _externalMultiplier = mixer->WeightMultiplier();
}

void MotionBehaviour::SetMultiplier(float multiplier) {
    // The mixer calls this on ignoring motions too, so the fixed 1 has to be upheld here.
    if (_ignoreParentMultiplier)
        _externalMultiplier = 1.0f;
    else
        _externalMultiplier = std::isnan(multiplier) ? 0.0f : std::clamp(multiplier, 0.0f, 1.0f);
}

glm::quat MotionBehaviour::GetRotation(float deltaTime) {
    return engine::Quat::Euler(RotationSpring.Evaluate(deltaTime));
}

void MotionBehaviour::OnCreate() {
    CharacterBehaviour::OnCreate();
    // These calls are virtual and reach a subclass's settings, which they could not do from this
    // class's constructor.
    PositionSpring.Adjust(GetDefaultPositionSpringSettings());
    RotationSpring.Adjust(GetDefaultRotationSpringSettings());
    _motionMixer = GetSceneObject().GetComponent<IMotionMixer>();
    if (!_motionMixer) engine::Log::Error("No motion mixer found on this object; the motion stays idle.", &GetSceneObject());
}

void MotionBehaviour::OnEnable() {
    CharacterBehaviour::OnEnable();
    if (IMotionMixer* mixer = _motionMixer.Get()) mixer->AddMixedMotion(this);
}

void MotionBehaviour::OnDisable() {
    CharacterBehaviour::OnDisable();
    if (IMotionMixer* mixer = _motionMixer.Get()) mixer->RemoveMixedMotion(this);
}

CAMPER_DEFINE_FIELDS(MotionBehaviour)
