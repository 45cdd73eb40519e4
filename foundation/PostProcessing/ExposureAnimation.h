#pragma once

#include "engine/Rendering/PostProcessing/PostProcessEffectSettings.h"
#include "foundation/PostProcessing/VolumeAnimation.h"

// Animates the colour grading's post exposure.
class ExposureAnimation final : public VolumeAnimation<engine::ColorGrading> {
    CAMPER_FIELDS(ExposureAnimation, VolumeAnimation<engine::ColorGrading>, _postExposure)

protected:
    void AddAnimations(VolumeParameterAnimationCollection& collection,
                       engine::ColorGrading& settings) const override {
        collection.Add(_postExposure.SetParameter(settings, settings.postExposure));
    }

private:
    // Post exposure in EV over the run; the code curve is flat at 0, so the asset brings its own.
    VolumeParameterAnimation<float> _postExposure{0.0f, 0.0f};
};
