#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// Tangents are slopes (value per unit of time). An infinite tangent on either side of a segment
// makes that segment hold its left key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value) : time(time), value(value) {}
    constexpr Keyframe(float time, float value, float inTangent, float outTangent)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}

    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

// Cubic Hermite curve through keys kept sorted by time. Outside the keys it holds the first / last value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are added one by one, so a key whose time is already taken is dropped.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    // Returns the index the key landed at, or -1 (curve unchanged) if a key already has that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Throws std::out_of_range for a bad index.
    void RemoveKey(int index);

    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }

    // 0 for an empty curve.
    float Evaluate(float time) const;

    // Equal times give a single key at timeStart.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve DefaultEaseInOut() { return EaseInOut(0.0f, 0.0f, 1.0f, 1.0f); }

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
