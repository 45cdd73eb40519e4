#pragma once

#include <vector>

#include "engine/Math/Color.h"

namespace engine {

// Only the colour's rgb is used; alpha comes from the alpha keys.
struct GradientColorKey {
    Color color;
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

enum class GradientMode {
    // Linear blend between neighbouring keys.
    Blend,
    // No blending: each key's value covers the stretch from the key before it up to and including
    // its own time; past the last key the last value holds.
    Fixed,
};

// Colour over t in [0, 1]. Starts white and opaque.
class Gradient {
public:
    static constexpr int MaxKeys = 8;

    Gradient();

    // Keys are sorted by time (stably) and their times clamped to [0, 1]. An empty list of either
    // kind means white / opaque for that part. Throws std::invalid_argument for more than MaxKeys
    // of either kind, leaving the gradient unchanged.
    void SetKeys(const std::vector<GradientColorKey>& colorKeys,
                 const std::vector<GradientAlphaKey>& alphaKeys);

    const std::vector<GradientColorKey>& ColorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphaKeys; }
    GradientMode Mode() const { return _mode; }
    void SetMode(GradientMode mode) { _mode = mode; }

    // t is clamped to [0, 1].
    Color Evaluate(float t) const;

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
    GradientMode _mode = GradientMode::Blend;
};

}  // namespace engine
