/*
 * Builds render textures through one checked factory; the constructor is private, so sizes made
 * here are at least 1 and Aspect() has no zero to divide by.
 */
#include "engine/Rendering/RenderTexture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/Core/Log.h"

namespace engine {

std::unique_ptr<RenderTexture> RenderTexture::Create(float width, float height) {
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0.0f || height <= 0.0f) {
        Log::Error(fmt::format("A render texture of {} x {} pixels is refused: its sides must be finite and above 0",
                               width, height));
        return nullptr;
    }
    const auto side = [](float pixels) {
        // Rounding comes before the clamp: 0.3 rounds to 0 and is raised to 1, and 10000 comes
        // down to 8192.
        return static_cast<int>(std::clamp(std::round(pixels), 1.0f, static_cast<float>(MAX_SIDE)));
    };
    return std::unique_ptr<RenderTexture>(new RenderTexture(side(width), side(height)));
}

}  // namespace engine
