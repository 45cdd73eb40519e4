/*
 * Swaps a base controller's clips by means of a list of original and replacement pairs.
 * SetOverride edits that list, and AnimationClips applies it to a copy of the base's clips, so the
 * base keeps its own.
 */
#include "engine/Animation/AnimatorOverrideController.h"

#include <algorithm>

namespace engine {

void AnimatorOverrideController::SetOverride(AnimationClip* original, AnimationClip* replacement) {
    if (!original) return;
    auto it = std::find_if(_overrides.begin(), _overrides.end(),
                           [&](const auto& pair) { return pair.first.Get() == original; });
    // A null replacement removes the pair, or does nothing if there is none.
    if (!replacement) {
        if (it != _overrides.end()) _overrides.erase(it);
        return;
    }
    if (it != _overrides.end())
        it->second = replacement;
    else
        _overrides.emplace_back(original, replacement);
}

AnimationClip* AnimatorOverrideController::GetOverride(const AnimationClip* original) const {
    if (!original) return nullptr;
    // Null means either no pair or a replacement that yields null; AnimationClips keeps the
    // original clip in both cases.
    for (const auto& [from, to] : _overrides)
        if (from.Get() == original) return to.Get();
    return nullptr;
}

void AnimatorOverrideController::ApplyOverrides(
    const std::vector<std::pair<AnimationClip*, AnimationClip*>>& overrides) {
    // Adds to the overrides already there; when an original appears twice, the later pair wins.
    for (const auto& [original, replacement] : overrides) SetOverride(original, replacement);
}

std::vector<AnimationClip*> AnimatorOverrideController::AnimationClips() const {
    RuntimeAnimatorController* base = _controller.Get();
    if (!base) return {};
    std::vector<AnimationClip*> clips = base->AnimationClips();
    // Each clip is looked up once, so chains are not followed: with A to B and B to C, A becomes
    // B.
    for (AnimationClip*& clip : clips)
        if (AnimationClip* replacement = GetOverride(clip)) clip = replacement;
    return clips;
}

}  // namespace engine
