/*
 * Folds the registered motions into one position and rotation for the target transform. The mix
 * mode picks the engine callback that does this: Frame, LateFrame and Fixed write the result
 * directly, while the two lerp modes mix at the fixed step and blend the last two results in a
 * frame callback. The motions sit in a list, which sets the mixing order, and in a map by concrete
 * class, which serves lookups; both must change together.
 */
#include "character/Motion/MotionMixer.h"

#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <memory>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Math/Quat.h"

CAMPER_REGISTER_TYPE(MotionMixer)

void IMotionMixer::LogMissingMotion(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free. If it fails, the raw type
    // name is logged.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string simple = engine::TypeRegistry::SimpleName(status == 0 && name ? name.get() : type.name());
    engine::Log::Error("No motion of type ''" + simple +
                       "'' found, use ''TryGetMotionOfType'' instead if the expected motion can be null.");
}

void MotionMixer::SetWeightMultiplier(float weight) {
    // A NaN weight would turn every target into NaN for good.
    _weightMultiplier = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
    for (size_t i = 0; i < _motions.size(); ++i) _motions[i]->SetMultiplier(_weightMultiplier);
}

void MotionMixer::ResetMixer(engine::Transform* targetTransform, glm::vec3 pivotOffset, glm::vec3 positionOffset,
                             glm::vec3 rotationOffset, glm::vec3 scale) {
    // The new values count from the next mixing on; registered motions and their springs are left
    // as they are.
    _targetTransform = targetTransform;
    _pivotOffset = pivotOffset;
    _positionOffset = positionOffset;
    _rotationOffset = rotationOffset;
    _scale = scale;
}

void MotionMixer::AddMixedMotion(IMixedMotion* motion) {
    if (!motion) return;
    // Leaving before the push keeps a second motion of the class out of the list too.
    if (!_motionsDict.try_emplace(typeid(*motion), motion).second) return;
    _motions.push_back(motion);
    // A newcomer would otherwise keep its old weight until the next SetWeightMultiplier.
    motion->SetMultiplier(_weightMultiplier);
}

void MotionMixer::RemoveMixedMotion(IMixedMotion* motion) {
    if (!motion) return;
    // An ignored duplicate of a registered class was never registered: its class's entry belongs to
    // the motion that was.
    auto it = _motionsDict.find(typeid(*motion));
    if (it == _motionsDict.end() || it->second != motion) return;
    _motionsDict.erase(it);
    // The map entry proves that the motion is in the list, so the search succeeds. Erasing in
    // place keeps the others in mixing order.
    _motions.erase(std::find(_motions.begin(), _motions.end(), motion));
}

IMixedMotion* MotionMixer::FindMotion(std::type_index type) const {
    auto it = _motionsDict.find(type);
    return it == _motionsDict.end() ? nullptr : it->second;
}

void MotionMixer::UpdateMotions(bool interpolate, float deltaTime) {
    glm::quat rotation(1, 0, 0, 0);
    glm::vec3 position = _pivotOffset;
    // Motions may add or remove motions from inside their update: walk by index, re-reading the size.
    for (size_t i = 0; i < _motions.size(); ++i) {
        IMixedMotion* motion = _motions[i];
        // Targets are set before the springs are evaluated, so they count in this same step.
        motion->UpdateMotion(deltaTime);
        // Each offset is turned by the motions before it but not by its own rotation, so order
        // matters: after a 90 degree turn about y, an offset of (1, 0, 0) moves the pose along (0,
        // 0, -1).
        position += rotation * motion->GetPosition(deltaTime);
        rotation = rotation * motion->GetRotation(deltaTime);
    }
    // This makes the pose turn about the pivot. With pivot (0, 0, 1) and half a turn about y the
    // position becomes (0, 0, 2), which leaves the pivot point in place. With no rotation the
    // pivot cancels out.
    position = position - rotation * _pivotOffset + _positionOffset;
    // Multiplied in last, so the fixed offset turns the target without moving its position.
    rotation = rotation * engine::Quat::Euler(_rotationOffset);

    if (!interpolate) {
        if (engine::Transform* target = _targetTransform.Get()) {
            target->SetLocalPosition(position);
            target->SetLocalRotation(rotation);
        }
        return;
    }
    // The previous result becomes the start of the next blend, so the pose continues from where
    // the last blend was heading.
    _startPosition = _targetPosition;
    _startRotation = _targetRotation;
    _targetPosition = position;
    _targetRotation = rotation;
}

void MotionMixer::UpdateInterpolation() {
    const float elapsed = engine::Time::GameTime() - engine::Time::FixedTime();
    const float step = engine::Time::FixedDeltaTime();
    // Taken before the division below, this also covers a fixed step of 0.
    if (elapsed >= step) {
        WritePose(_targetPosition, _targetRotation, _targetScale);
        return;
    }
    // With a step of 0.02 s and 0.005 s elapsed the factor is 0.25. The shown pose therefore
    // trails the newest mix by up to one step.
    const float f = std::clamp(elapsed / step, 0.0f, 1.0f);
    WritePose(_startPosition + f * (_targetPosition - _startPosition),
              engine::Quat::Lerp(_startRotation, _targetRotation, f),
              _startScale + f * (_targetScale - _startScale));
}

void MotionMixer::WritePose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    engine::Transform* target = _targetTransform.Get();
    // The target can be null or gone, in which case the pose is dropped.
    if (!target) return;
    target->SetLocalPosition(position);
    target->SetLocalRotation(rotation);
    target->SetLocalScale(scale);
}

void MotionMixer::OnUpdate() {
    if (_mixMode == MixMode::Frame)
        UpdateMotions(false, engine::Time::DeltaTime());
    else if (_mixMode == MixMode::FixedLerp)
        UpdateInterpolation();
}

void MotionMixer::OnLateUpdate() {
    if (_mixMode == MixMode::LateFrame)
        UpdateMotions(false, engine::Time::DeltaTime());
    else if (_mixMode == MixMode::FixedLerpLate)
        UpdateInterpolation();
}

void MotionMixer::OnFixedUpdate() {
    // Both lerp modes pass true, which stores the pose for UpdateInterpolation instead of writing
    // it.
    if (_mixMode == MixMode::Fixed)
        UpdateMotions(false, engine::Time::FixedDeltaTime());
    else if (_mixMode == MixMode::FixedLerp || _mixMode == MixMode::FixedLerpLate)
        UpdateMotions(true, engine::Time::FixedDeltaTime());
}

CAMPER_DEFINE_FIELDS(MotionMixer)
