#pragma once

#include "engine/Rendering/PostProcessing/PostProcessEffectSettings.h"
#include "foundation/PostProcessing/VolumeAnimation.h"

// Animates the lens distortion.
class DistortionAnimation final : public VolumeAnimation<engine::LensDistortion> {
    CAMPER_FIELDS(DistortionAnimation, VolumeAnimation<engine::LensDistortion>, _intensity)

protected:
    void AddAnimations(VolumeParameterAnimationCollection& collection,
                       engine::LensDistortion& settings) const override {
        collection.Add(_intensity.SetParameter(settings, settings.intensity));
    }

private:
    // Bending -1 to 1 over the run; the code curve is flat at 0, so the asset brings its own.
    VolumeParameterAnimation<float> _intensity{0.0f, 0.0f};
};
