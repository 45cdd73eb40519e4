/*
 * Builds animation clips in code, checking the length before any clip exists, and ties the type
 * and its fields to content.
 */
#include "engine/Animation/AnimationClip.h"

#include <cmath>
#include <stdexcept>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(AnimationClip)

std::unique_ptr<AnimationClip> AnimationClip::Create(std::string name, float lengthSeconds, bool looping) {
    // Negated so that NaN, which fails every comparison, is refused too; isfinite then catches
    // positive infinity. Zero passes.
    if (!(lengthSeconds >= 0.0f) || !std::isfinite(lengthSeconds))
        throw std::invalid_argument("AnimationClip::Create: the length must be a finite number of seconds, 0 or more");
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName(std::move(name));
    clip->_length = lengthSeconds;
    clip->_looping = looping;
    return clip;
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::AnimationClip)
