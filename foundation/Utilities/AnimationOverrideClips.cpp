/*
 * Copies carry the controller, clips and parameters but not the built override controller, which
 * each object makes for itself on demand.
 */
#include "foundation/Utilities/AnimationOverrideClips.h"

AnimationOverrideClips::AnimationOverrideClips(const AnimationOverrideClips& other)
    : _controller(other._controller), _clips(other._clips), _defaultParameters(other._defaultParameters) {}

AnimationOverrideClips& AnimationOverrideClips::operator=(const AnimationOverrideClips& other) {
    if (this != &other) {
        _controller = other._controller;
        _clips = other._clips;
        _defaultParameters = other._defaultParameters;
        // The old one was built from the replaced controller and clips, so the next
        // OverrideController call must build anew.
        _overrideController.reset();
    }
    return *this;
}

engine::AnimatorOverrideController* AnimationOverrideClips::OverrideController() {
    // Later edits to the clips or controller don't reach an override controller already built.
    if (_overrideController) return _overrideController.get();
    _overrideController = std::make_unique<engine::AnimatorOverrideController>(_controller.Get());
    for (const AnimationClipPair& pair : _clips) _overrideController->SetOverride(pair.Original.Get(), pair.Override.Get());
    return _overrideController.get();
}
