#pragma once

#include <typeindex>
#include <unordered_map>
#include <vector>

#include "character/Motion/IMotionMixer.h"
#include "character/Motion/RangedEnumSerializer.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"

// Sums the registered motions into the local pose of its target transform, in the pass its mode
// chooses. Each motion's position offset is turned by the rotations of the motions before it, and
// the summed rotation turns the target about the pivot.
class MotionMixer : public SceneBehaviour, public IMotionMixer {
    CAMPER_FIELDS(MotionMixer, engine::Behaviour, _targetTransform, _mixMode, _pivotOffset, _positionOffset,
                  _rotationOffset, _scale)

public:
    enum class MixMode : int { Frame = 1, LateFrame = 2, Fixed = 3, FixedLerp = 4, FixedLerpLate = 5 };

    engine::Transform* TargetTransform() const override { return _targetTransform.Get(); }
    float WeightMultiplier() const override { return _weightMultiplier; }
    void SetWeightMultiplier(float weight) override;
    void ResetMixer(engine::Transform* targetTransform, glm::vec3 pivotOffset, glm::vec3 positionOffset,
                    glm::vec3 rotationOffset, glm::vec3 scale) override;
    void AddMixedMotion(IMixedMotion* motion) override;
    void RemoveMixedMotion(IMixedMotion* motion) override;

    MixMode GetMixMode() const { return _mixMode; }
    void SetMixMode(MixMode mode) { _mixMode = mode; }
    void SetTargetTransform(engine::Transform* target) { _targetTransform = target; }
    int MotionCount() const { return static_cast<int>(_motions.size()); }

    // One mixing pass; with interpolate the result becomes the pose the interpolating modes blend
    // towards, otherwise it is written at once.
    void UpdateMotions(bool interpolate, float deltaTime);
    // Blends the last two mixed poses by how far the frame lies into the current physics step.
    void UpdateInterpolation();

protected:
    IMixedMotion* FindMotion(std::type_index type) const override;

    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnFixedUpdate() override;

private:
    void WritePose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

    // Whose local position and rotation are written; nothing is written while it is unset.
    engine::Ref<engine::Transform> _targetTransform;
    // The pass that mixes; the interpolating modes mix in the physics step and blend every frame.
    MixMode _mixMode = MixMode::FixedLerp;
    // Local point the summed rotation turns about (the neck for a head).
    glm::vec3 _pivotOffset{0};
    // Added to the mixed position.
    glm::vec3 _positionOffset{0};
    // Euler degrees, applied after the mixed rotation.
    glm::vec3 _rotationOffset{0};
    // Kept for the wieldables that hand one over; no mixing step reads it.
    glm::vec3 _scale{1};

    std::vector<IMixedMotion*> _motions;
    std::unordered_map<std::type_index, IMixedMotion*> _motionsDict;
    glm::vec3 _startPosition{0}, _targetPosition{0};
    glm::quat _startRotation{1, 0, 0, 0}, _targetRotation{1, 0, 0, 0};
    glm::vec3 _startScale{1}, _targetScale{1};
    float _weightMultiplier = 1.0f;
};

// A mode outside the enumeration is refused when the content loads: such a mixer would never mix.
template <>
struct engine::Serializer<MotionMixer::MixMode>
    : RangedEnumSerializer<MotionMixer::MixMode, MotionMixer::MixMode::Frame, MotionMixer::MixMode::FixedLerpLate> {};
