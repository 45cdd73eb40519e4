#pragma once

#include <utility>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Math/AnimationCurve.h"
#include "engine/Rendering/PostProcessing/PostProcessEffectSettings.h"

template <class T = void>
class VolumeParameterAnimation;

// One effect parameter driven along a curve while a volume animation plays. These are records
// inside volume animation assets; VolumeParameterAnimation<> is what every kind of value shares.
template <>
class VolumeParameterAnimation<void> {
public:
    virtual ~VolumeParameterAnimation() = default;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    // Sets the bound parameter for progress t (0 to 1); nothing when unbound.
    virtual void Animate(float t) = 0;
    // Gives the bound parameter back its value and override state as found, and unbinds.
    virtual void Dispose() = 0;

protected:
    VolumeParameterAnimation() = default;

    // Off: the parameter is left alone. On, so every parameter an asset lists takes part.
    bool _enabled = true;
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
    bool IsBound() const { return Parameter() != nullptr; }

    // Binds the parameter of `owner` for one run: remembers its value and override state, then
    // switches the override on. Null when this animation is disabled. The owner is kept by handle,
    // so a parameter whose settings left their profile is never written.
    VolumeParameterAnimation* SetParameter(engine::PostProcessEffectSettings& owner,
                                           engine::VolumeParameter<T>& parameter) {
        if (!_enabled) return nullptr;
        _owner = &owner;
        _volumeParameter = &parameter;
        _originalValue = parameter.value;
        _originalOverrideState = parameter.overrideState;
        parameter.overrideState = true;
        return this;
    }

    void Animate(float t) override {
        if (engine::VolumeParameter<T>* parameter = Parameter())
            parameter->value = _originalValue + (_targetValue - _originalValue) * _animation.Evaluate(t);
    }

    void Dispose() override {
        if (engine::VolumeParameter<T>* parameter = Parameter()) {
            parameter->value = _originalValue;
            parameter->overrideState = _originalOverrideState;
        }
        _owner = nullptr;
        _volumeParameter = nullptr;
    }

private:
    engine::VolumeParameter<T>* Parameter() const { return _owner ? _volumeParameter : nullptr; }

    // The parameter's value at full strength, in the parameter's own unit; the type's zero, as only
    // the asset knows which effect it drives.
    T _targetValue{};
    // Strength over the run's progress 0 to 1: 0 keeps the value found, 1 reaches the target. Each
    // volume animation gives its own code curve; this one eases from 0 to 1.
    engine::AnimationCurve _animation = engine::AnimationCurve::DefaultEaseInOut();

    engine::Ref<engine::PostProcessEffectSettings> _owner;
    // Raw: a member of _owner, followed only while _owner is alive.
    engine::VolumeParameter<T>* _volumeParameter = nullptr;
    bool _originalOverrideState = false;
    T _originalValue{};
};
