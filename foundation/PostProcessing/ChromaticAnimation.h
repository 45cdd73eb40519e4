#pragma once

#include "engine/Rendering/PostProcessing/PostProcessEffectSettings.h"
#include "foundation/PostProcessing/VolumeAnimation.h"

// Animates the chromatic aberration.
class ChromaticAnimation final : public VolumeAnimation<engine::ChromaticAberration> {
    CAMPER_FIELDS(ChromaticAnimation, VolumeAnimation<engine::ChromaticAberration>, _intensity)

protected:
    void AddAnimations(VolumeParameterAnimationCollection& collection,
                       engine::ChromaticAberration& settings) const override {
        collection.Add(_intensity.SetParameter(settings, settings.intensity));
    }

private:
    // Fringing 0 to 1 over the run; the code curve is flat at 0, so the asset brings its own.
    VolumeParameterAnimation<float> _intensity{0.0f, 0.0f};
};
