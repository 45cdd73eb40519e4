#pragma once

#include <memory>
#include <utility>

#include "engine/Content/FieldMacros.h"
#include "engine/Math/AnimationCurve.h"
#include "engine/Rendering/PostProcessing/PostProcessEffectSettings.h"
#include "foundation/PostProcessing/VolumeValueHold.h"

template <class T = void>
class VolumeParameterAnimation;

// One effect parameter driven along a curve while a volume animation plays. These are records
// inside volume animation assets and hold no state of a run: binding one makes a hold the run owns.
// VolumeParameterAnimation<> is what every kind of value shares.
template <>
class VolumeParameterAnimation<void> {
public:
    virtual ~VolumeParameterAnimation() = default;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

protected:
    VolumeParameterAnimation() = default;

    // Off: the parameter is left alone. On, so every parameter an asset lists takes part.
    bool _enabled = true;
};

// A parameter held by one run: it moves from the value found towards the target along the curve,
// both copied from the record when the run began, so the asset may change or go while the run plays.
template <class T>
class AnimatedVolumeParameter final : public HeldVolumeValue<engine::VolumeParameter<T>> {
public:
    AnimatedVolumeParameter(engine::PostProcessEffectSettings& owner, engine::VolumeParameter<T>& parameter,
                            T target, engine::AnimationCurve curve)
        : HeldVolumeValue<engine::VolumeParameter<T>>(owner, parameter, parameter),
          _from(parameter.value),
          _target(std::move(target)),
          _curve(std::move(curve)) {
        parameter.overrideState = true;
    }

    void Animate(float t) override {
        if (engine::VolumeParameter<T>* parameter = this->Writable())
            parameter->value = _from + (_target - _from) * _curve.Evaluate(t);
    }

private:
    // The run animates from what it found, even once an earlier run under it ended and handed it the
    // value to give back, so the effect does not jump.
    T _from;
    T _target;
    engine::AnimationCurve _curve;
};

template <class T>
class VolumeParameterAnimation : public VolumeParameterAnimation<> {
public:
    CAMPER_RECORD(VolumeParameterAnimation, _enabled, _targetValue, _animation)

    VolumeParameterAnimation() = default;
    // The code's curve: ease in and out from (0, from) to (1, to).
    VolumeParameterAnimation(float from, float to)
        : _animation(engine::AnimationCurve::EaseInOut(0.0f, from, 1.0f, to)) {}

    const T& TargetValue() const { return _targetValue; }
    void SetTargetValue(T value) { _targetValue = std::move(value); }
    const engine::AnimationCurve& Animation() const { return _animation; }
    void SetAnimation(engine::AnimationCurve curve) { _animation = std::move(curve); }

    // Binds the parameter of `owner` for one run: the hold remembers its value and override state and
    // switches the override on. Null when this animation is disabled.
    std::unique_ptr<VolumeValueHold> SetParameter(engine::PostProcessEffectSettings& owner,
                                                  engine::VolumeParameter<T>& parameter) const {
        if (!_enabled) return nullptr;
        return std::make_unique<AnimatedVolumeParameter<T>>(owner, parameter, _targetValue, _animation);
    }

private:
    // The parameter's value at full strength, in the parameter's own unit; the type's zero, as only
    // the asset knows which effect it drives.
    T _targetValue{};
    // Strength over the run's progress 0 to 1: 0 keeps the value found, 1 reaches the target. Each
    // volume animation gives its own code curve; this one eases from 0 to 1.
    engine::AnimationCurve _animation = engine::AnimationCurve::DefaultEaseInOut();
};
