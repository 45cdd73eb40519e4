#include "character/Motion/NoiseMotion.h"

#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "engine/Math/Noise.h"
#include "engine/Math/Random.h"

CAMPER_REGISTER_TYPE(NoiseMotion)

namespace {
// Jitter below this is no jitter: not worth a random draw every frame.
constexpr float MIN_JITTER = 0.01f;
}  // namespace

void NoiseMotion::UpdateMotion(float) {
    const NoiseMotionData* data = Data();
    if (!data) return;
    const float jitter =
        data->NoiseJitter() >= MIN_JITTER ? engine::Random::Range(0.0f, data->NoiseJitter()) : 0.0f;
    float t = engine::Time::GameTime() * data->NoiseSpeed();
    // A huge speed from a file: the noise of an infinite time is no number.
    if (!std::isfinite(t)) t = 0.0f;
    // Three rows of the noise one unit apart give three independent drifts.
    const glm::vec3 noise(engine::Noise::Perlin(jitter, t) - 0.5f,
                          engine::Noise::Perlin(jitter + 1.0f, t) - 0.5f,
                          engine::Noise::Perlin(jitter + 2.0f, t) - 0.5f);
    SetTargetPosition(noise * data->PositionAmplitude(), POSITION_FORCE_MOD);
    SetTargetRotation(noise * data->RotationAmplitude(), ROTATION_FORCE_MOD);
}

CAMPER_DEFINE_FIELDS(NoiseMotion)
