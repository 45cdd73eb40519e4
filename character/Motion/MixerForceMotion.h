#pragma once

#include "character/Motion/AdditiveForceMotion.h"
#include "engine/Core/Ref.h"

// The additive force motion of `motion`'s mixer, looked up until one is found and then kept in
// `cache`; null while the mixer has none.
inline AdditiveForceMotion* MixerForceMotion(const MotionBehaviour& motion,
                                             engine::Ref<AdditiveForceMotion>& cache) {
    if (!cache) {
        AdditiveForceMotion* force = nullptr;
        if (IMotionMixer* mixer = motion.MotionMixer()) mixer->TryGetMotionOfType(force);
        cache = force;
    }
    return cache.Get();
}
