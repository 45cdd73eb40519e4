/*
 * Stores keyframes sorted by time and blends between neighbours with a cubic Hermite polynomial.
 * The constructors and factories all insert through AddKey, which keeps times unique and
 * ascending. Evaluate relies on that order for its binary search and on the uniqueness for a
 * segment length that is not zero.
 */
#include "engine/Math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
    for (const Keyframe& key : keys) AddKey(key);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key not earlier than the new one, which is both the insertion point and the
    // only place a key of equal time can be.
    const auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                                     [](const Keyframe& k, float time) { return k.time < time; });
    if (at != _keys.end() && at->time == key.time) return -1;
    const auto inserted = _keys.insert(at, key);
    return static_cast<int>(inserted - _keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length())
        throw std::out_of_range("AnimationCurve::RemoveKey: index out of range");
    _keys.erase(_keys.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().time) return _keys.front().value;
    // Past these two checks `time` lies strictly between the first and last key, so the search
    // below finds a key that has a predecessor.
    if (time >= _keys.back().time) return _keys.back().value;

    // First key strictly after `time`; its predecessor starts the segment.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;

    // Must come before the polynomial, where an infinite tangent would give infinity or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float dt = k1.time - k0.time;
    const float u = (time - k0.time) / dt;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Tangents are slopes per unit of time, while u runs from 0 to 1, so they are scaled by the
    // segment's length.
    const float m0 = k0.outTangent * dt;
    const float m1 = k1.inTangent * dt;
    // Hermite basis with h00 folded in as 1 - h01, so equal values and flat tangents give exactly that value.
    const float h01 = -2.0f * u3 + 3.0f * u2;
    return k0.value + (k1.value - k0.value) * h01 + (u3 - 2.0f * u2 + u) * m0 + (u3 - u2) * m1;
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // AddKey would refuse the second key anyway; valueEnd is ignored.
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Returns early because the slope below would divide by zero.
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    // With both tangents equal to the chord's slope the cubic becomes a straight line: from (0, 2)
    // to (4, 10) the slope is 2, and time 1 gives 4.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, slope, slope),
                          Keyframe(timeEnd, valueEnd, slope, slope)};
}

// Equal values with flat tangents evaluate to exactly `value` throughout.
AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return EaseInOut(timeStart, value, timeEnd, value);
}

}  // namespace engine
