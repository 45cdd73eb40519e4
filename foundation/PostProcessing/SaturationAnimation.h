#pragma once

#include "engine/Rendering/PostProcessing/PostProcessEffectSettings.h"
#include "foundation/PostProcessing/VolumeAnimation.h"

// Animates the colour grading's saturation.
class SaturationAnimation final : public VolumeAnimation<engine::ColorGrading> {
    CAMPER_FIELDS(SaturationAnimation, VolumeAnimation<engine::ColorGrading>, _saturation)

protected:
    void AddAnimations(VolumeParameterAnimationCollection& collection,
                       engine::ColorGrading& settings) const override {
        collection.Add(_saturation.SetParameter(settings, settings.saturation));
    }

private:
    // Saturation -100 to 100 over the run; the code curve is flat at 0, so the asset brings its own.
    VolumeParameterAnimation<float> _saturation{0.0f, 0.0f};
};
