#pragma once

#include "engine/Rendering/PostProcessing/PostProcessEffectSettings.h"
#include "foundation/PostProcessing/VolumeAnimation.h"

// Animates the depth of field's aperture and focus distance. The four focus-range animations are
// read and written with the asset but drive nothing: the game's blur effects move aperture and focus
// distance alone, and an asset written back keeps the range values its designer set.
class DepthOfFieldAnimation final : public VolumeAnimation<engine::DepthOfField> {
    CAMPER_FIELDS(DepthOfFieldAnimation, VolumeAnimation<engine::DepthOfField>, _aperture, _focusDistance,
                  _nearFocusStart, _nearFocusEnd, _farFocusStart, _farFocusEnd)

protected:
    void AddAnimations(VolumeParameterAnimationCollection& collection,
                       engine::DepthOfField& settings) const override {
        collection.Add(_aperture.SetParameter(settings, settings.aperture));
        collection.Add(_focusDistance.SetParameter(settings, settings.focusDistance));
    }

private:
    // f-number over the run; the code curve eases from 20 to 0.
    VolumeParameterAnimation<float> _aperture{20.0f, 0.0f};
    // Focus distance in metres over the run; the code curve eases from 20 to 0.
    VolumeParameterAnimation<float> _focusDistance{20.0f, 0.0f};
    // Near blur start in metres; kept with the asset, not driven; code curve flat at 0.
    VolumeParameterAnimation<float> _nearFocusStart{0.0f, 0.0f};
    // Near blur end in metres; kept with the asset, not driven; code curve flat at 4.
    VolumeParameterAnimation<float> _nearFocusEnd{4.0f, 4.0f};
    // Far blur start in metres; kept with the asset, not driven; code curve flat at 10.
    VolumeParameterAnimation<float> _farFocusStart{10.0f, 10.0f};
    // Far blur end in metres; kept with the asset, not driven; code curve from 20 to 0.
    VolumeParameterAnimation<float> _farFocusEnd{20.0f, 0.0f};
};
