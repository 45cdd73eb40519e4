/*
 * Keeps the cutoff and resonance set from code within their ranges.
 */
#include "engine/Audio/AudioLowPassFilter.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(AudioLowPassFilter)

void AudioLowPassFilter::SetCutoffFrequency(float hertz) {
    // NaN is tested first because clamp would pass it through; it becomes 22000 Hz, the setting
    // that cuts least.
    _cutoffFrequency = std::isnan(hertz) ? MAX_CUTOFF : std::clamp(hertz, MIN_CUTOFF, MAX_CUTOFF);
}

void AudioLowPassFilter::SetLowpassResonanceQ(float q) {
    _lowpassResonanceQ = std::isnan(q) ? 1.0f : std::clamp(q, 1.0f, 10.0f);
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::AudioLowPassFilter)
