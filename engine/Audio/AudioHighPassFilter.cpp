/*
 * Keeps the cutoff and resonance set from code within their ranges.
 */
#include "engine/Audio/AudioHighPassFilter.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(AudioHighPassFilter)

void AudioHighPassFilter::SetCutoffFrequency(float hertz) {
    // NaN is tested first because clamp would pass it through; it becomes 10 Hz, the setting that
    // cuts least.
    _cutoffFrequency = std::isnan(hertz) ? MIN_CUTOFF : std::clamp(hertz, MIN_CUTOFF, MAX_CUTOFF);
}

void AudioHighPassFilter::SetHighpassResonanceQ(float q) {
    _highpassResonanceQ = std::isnan(q) ? 1.0f : std::clamp(q, 1.0f, 10.0f);
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::AudioHighPassFilter)
