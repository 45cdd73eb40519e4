#pragma once

#include "character/Tweens/ValueTween.h"
#include "engine/Math/Quat.h"

// Blends the rotations component by component (the shorter way round), normalised and unclamped.
class QuaternionTween final : public ValueTween<engine::Quaternion> {
public:
    QuaternionTween() { ValueAt = ValueFrom = ValueTo = engine::Quat::Identity(); }
    engine::Quaternion CombineValues(const engine::Quaternion& a, const engine::Quaternion& b) const override {
        return a * b;
    }

protected:
    void OnUpdate(float easedTime) override { ValueAt = engine::Quat::LerpUnclamped(ValueFrom, ValueTo, easedTime); }
};
