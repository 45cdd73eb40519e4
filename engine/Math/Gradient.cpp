/*
 * Evaluates colour and alpha as two separate tracks of keys over [0, 1]. SetKeys passes both lists
 * through Prepare, which leaves the times clamped and sorted, as the binary search in Sample
 * requires. Evaluate then samples each track on its own and combines rgb from one with alpha from
 * the other.
 */
#include "engine/Math/Gradient.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Math/Mathf.h"

namespace engine {
namespace {

template <typename Key>
std::vector<Key> Prepare(std::vector<Key> keys) {
    // Clamping comes before sorting, so keys at 1.5 and 1.2 both land on 1 and keep the order they
    // were given in.
    for (Key& key : keys) key.time = Mathf::Clamp01(key.time);
    // Stability matters for keys of equal time: the first gives the value at that time, the last
    // starts the blend after it, which makes a hard step.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return keys;
}

// Evaluates keys sorted by time; `valueOf` reads the blended quantity, `lerp` blends two of them.
template <typename Key, typename ValueOf, typename LerpFn>
auto Sample(const std::vector<Key>& keys, float t, GradientMode mode, ValueOf valueOf, LerpFn lerp)
    -> decltype(valueOf(keys.front())) {
    const auto next =
        std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, float time) { return k.time < time; });
    if (next == keys.end()) return valueOf(keys.back());
    // With keys at 0.2 and 0.6, t = 0.3 in Fixed mode takes the key at 0.6. Before the first key
    // there is nothing to blend from, so its value holds.
    if (mode == GradientMode::Fixed || next == keys.begin() || next->time == t) return valueOf(*next);
    const Key& previous = *(next - 1);
    // Greater than zero, as previous.time < t < next->time here; in the example above the blend
    // weight is 0.1 / 0.4 = 0.25.
    const float span = next->time - previous.time;
    return lerp(valueOf(previous), valueOf(*next), (t - previous.time) / span);
}

}  // namespace

Gradient::Gradient()
    : _colorKeys{{Color::White, 0.0f}, {Color::White, 1.0f}}, _alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

void Gradient::SetKeys(const std::vector<GradientColorKey>& colorKeys,
                       const std::vector<GradientAlphaKey>& alphaKeys) {
    // Checked before either list is assigned, so a refused call changes nothing.
    if (colorKeys.size() > MaxKeys || alphaKeys.size() > MaxKeys)
        throw std::invalid_argument("Gradient::SetKeys: at most 8 colour keys and 8 alpha keys");
    _colorKeys = Prepare(colorKeys);
    _alphaKeys = Prepare(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
    t = Mathf::Clamp01(t);
    Color result = Color::White;
    // Sample reads keys.back(), so an empty track must skip it and keep white or opaque.
    if (!_colorKeys.empty()) {
        const glm::vec3 rgb = Sample(
            _colorKeys, t, _mode,
            [](const GradientColorKey& k) { return glm::vec3(k.color.r, k.color.g, k.color.b); },
            [](const glm::vec3& a, const glm::vec3& b, float u) { return a + (b - a) * u; });
        result.r = rgb.r;
        result.g = rgb.g;
        result.b = rgb.b;
    }
    if (!_alphaKeys.empty()) {
        result.a = Sample(
            _alphaKeys, t, _mode, [](const GradientAlphaKey& k) { return k.alpha; },
            [](float a, float b, float u) { return a + (b - a) * u; });
    }
    return result;
}

}  // namespace engine
