#pragma once

#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Core/Ref.h"
#include "foundation/PostProcessing/AnimateMode.h"
#include "foundation/PostProcessing/VolumeAnimation.h"

// One short full-screen effect: the volume animations it drives together and how it plays them.
//     {"$type": "VolumeAnimationProfile", "_mode": 2, "_playDuration": 0.4,
//      "_animations": ["PostProcessing/Animations/InspectBlur"]}
class VolumeAnimationProfile final : public engine::DataAsset {
    CAMPER_FIELDS(VolumeAnimationProfile, engine::DataAsset, _mode, _playDuration, _cancelDuration,
                  _animations)

public:
    AnimateMode Mode() const { return _mode; }
    void SetMode(AnimateMode mode) { _mode = mode; }
    float PlayDuration() const { return _playDuration; }
    void SetPlayDuration(float seconds) { _playDuration = seconds; }
    float CancelDuration() const { return _cancelDuration; }
    void SetCancelDuration(float seconds) { _cancelDuration = seconds; }
    const std::vector<engine::Ref<VolumeAnimation<>>>& Animations() const { return _animations; }
    void SetAnimations(std::vector<engine::Ref<VolumeAnimation<>>> animations) {
        _animations = std::move(animations);
    }

private:
    // Up and snap back: the most common short effect, so the default.
    AnimateMode _mode = AnimateMode::PlayOnce;
    // Seconds from nothing to full strength, before the caller's factor; half a second reads as a
    // deliberate effect without holding up play.
    float _playDuration = 0.5f;
    // Seconds from full strength back to nothing, before the caller's factor; half the play time, so
    // leaving an effect feels quicker than entering it.
    float _cancelDuration = 0.25f;
    // Resource paths of the volume animations; empty, so a fresh profile drives nothing.
    std::vector<engine::Ref<VolumeAnimation<>>> _animations;
};
