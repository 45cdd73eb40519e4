/*
 * Keeps a controller's clips as references and converts them to and from plain pointers,
 * preserving order and duplicates.
 */
#include "engine/Animation/AnimatorController.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(AnimatorController)

std::vector<AnimationClip*> AnimatorController::AnimationClips() const {
    std::vector<AnimationClip*> clips;
    clips.reserve(_clips.size());
    // A reference that yields null keeps its place in the result, so callers must expect null
    // entries.
    for (const auto& clip : _clips) clips.push_back(clip.Get());
    return clips;
}

void AnimatorController::SetClips(std::vector<AnimationClip*> clips) {
    // Replaces the whole list rather than adding to it.
    _clips.clear();
    for (AnimationClip* clip : clips) _clips.emplace_back(clip);
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::AnimatorController)
