#pragma once

namespace engine {

// Whether a renderer throws shadows; the numbers are what content uses.
enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

}  // namespace engine
