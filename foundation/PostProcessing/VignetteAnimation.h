#pragma once

#include "engine/Rendering/PostProcessing/PostProcessEffectSettings.h"
#include "foundation/PostProcessing/VolumeAnimation.h"

// Animates the vignette.
class VignetteAnimation final : public VolumeAnimation<engine::Vignette> {
    CAMPER_FIELDS(VignetteAnimation, VolumeAnimation<engine::Vignette>, _intensity)

protected:
    void AddAnimations(VolumeParameterAnimationCollection& collection,
                       engine::Vignette& settings) const override {
        collection.Add(_intensity.SetParameter(settings, settings.intensity));
    }

private:
    // Edge darkening 0 to 1 over the run; the code curve is flat at 0, so the asset brings its own.
    VolumeParameterAnimation<float> _intensity{0.0f, 0.0f};
};
