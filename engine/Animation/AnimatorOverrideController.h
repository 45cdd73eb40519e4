#pragma once

#include <utility>
#include <vector>

#include "engine/Animation/RuntimeAnimatorController.h"
#include "engine/Core/Ref.h"

namespace engine {

// A controller that plays other clips in place of some of its base controller's. Made in code by whoever
// needs the override set; it refers to its base and clips and owns none of them.
class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(RuntimeAnimatorController* controller) : _controller(controller) {}

    RuntimeAnimatorController* Controller() const { return _controller.Get(); }
    void SetController(RuntimeAnimatorController* controller) { _controller = controller; }

    // Plays `replacement` wherever the base plays `original`; a null replacement removes the override.
    // A later override of the same original replaces the earlier one.
    void SetOverride(AnimationClip* original, AnimationClip* replacement);
    // The clip played in place of `original`; null when it is not overridden.
    AnimationClip* GetOverride(const AnimationClip* original) const;
    void ApplyOverrides(const std::vector<std::pair<AnimationClip*, AnimationClip*>>& overrides);
    size_t OverridesCount() const { return _overrides.size(); }

    // The base's clips, each replaced by its override when it has one; empty without a base.
    std::vector<AnimationClip*> AnimationClips() const override;

private:
    Ref<RuntimeAnimatorController> _controller;
    std::vector<std::pair<Ref<AnimationClip>, Ref<AnimationClip>>> _overrides;
};

}  // namespace engine
