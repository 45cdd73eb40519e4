#pragma once

#include <memory>
#include <vector>

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/AnimatorOverrideController.h"
#include "engine/Animation/RuntimeAnimatorController.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "foundation/Utilities/AnimatorParameterTrigger.h"

// One clip of a base controller and the clip to play in its place.
struct AnimationClipPair {
    CAMPER_RECORD(AnimationClipPair, Original, Override)

    engine::Ref<engine::AnimationClip> Original;
    engine::Ref<engine::AnimationClip> Override;
};

// A base controller with clips swapped for others (one wieldable's take on the shared hands controller)
// and the parameters to set when it is put on an animator. The override controller is built on first
// use and kept; copies build their own.
class AnimationOverrideClips {
public:
    CAMPER_RECORD(AnimationOverrideClips, _controller, _clips, _defaultParameters)

    AnimationOverrideClips() = default;
    AnimationOverrideClips(const AnimationOverrideClips& other);
    AnimationOverrideClips& operator=(const AnimationOverrideClips& other);
    AnimationOverrideClips(AnimationOverrideClips&&) noexcept = default;
    AnimationOverrideClips& operator=(AnimationOverrideClips&&) noexcept = default;

    engine::RuntimeAnimatorController* Controller() const { return _controller.Get(); }
    void SetController(engine::RuntimeAnimatorController* controller) { _controller = controller; }
    std::vector<AnimationClipPair>& Clips() { return _clips; }
    const std::vector<AnimatorParameterTrigger>& DefaultParameters() const { return _defaultParameters; }
    std::vector<AnimatorParameterTrigger>& DefaultParameters() { return _defaultParameters; }

    // Built over the controller with every pair applied in order on the first call; the same one after.
    engine::AnimatorOverrideController* OverrideController();

private:
    engine::Ref<engine::RuntimeAnimatorController> _controller;
    std::vector<AnimationClipPair> _clips;
    std::vector<AnimatorParameterTrigger> _defaultParameters;
    std::unique_ptr<engine::AnimatorOverrideController> _overrideController;
};
