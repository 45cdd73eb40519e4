/*
 * Blends colours channel by channel, alpha included; Lerp clamps t and delegates to LerpUnclamped,
 * which extrapolates outside [0, 1].
 */
#include "engine/Math/Color.h"

#include "engine/Math/Mathf.h"

namespace engine {

Color Color::Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

}  // namespace engine
