#pragma once

#include "character/Tweens/ComponentTween.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Types.h"

// The transform's properties as three floats. Rotations are Euler angles in degrees, moved number by
// number: a tween from 350 to 10 turns the long way round, as the designer wrote it.
using TransformTween = ComponentTween<engine::Vector3, engine::Transform>;

class LocalPositionTween final : public TransformTween {
protected:
    void OnUpdate(engine::Vector3 value) override { _component->SetLocalPosition(value); }
    engine::Vector3 GetValueFromComponent() const override { return _component->LocalPosition(); }
};

class LocalRotationTween final : public TransformTween {
protected:
    void OnUpdate(engine::Vector3 value) override { _component->SetLocalEulerAngles(value); }
    engine::Vector3 GetValueFromComponent() const override { return _component->LocalEulerAngles(); }
};

class LocalScaleTween final : public TransformTween {
protected:
    void OnUpdate(engine::Vector3 value) override { _component->SetLocalScale(value); }
    engine::Vector3 GetValueFromComponent() const override { return _component->LocalScale(); }
};

class PositionTween final : public TransformTween {
protected:
    void OnUpdate(engine::Vector3 value) override { _component->SetPosition(value); }
    engine::Vector3 GetValueFromComponent() const override { return _component->Position(); }
};

class RotationTween final : public TransformTween {
protected:
    void OnUpdate(engine::Vector3 value) override { _component->SetEulerAngles(value); }
    engine::Vector3 GetValueFromComponent() const override { return _component->EulerAngles(); }
};
