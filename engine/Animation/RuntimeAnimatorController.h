#pragma once

#include <vector>

#include "engine/Animation/AnimationClip.h"
#include "engine/Content/DataAsset.h"

namespace engine {

// What an animator runs: a controller asset, or an override controller over one.
class RuntimeAnimatorController : public DataAsset {
public:
    // The clips its states play, in state order; overrides already substituted.
    virtual std::vector<AnimationClip*> AnimationClips() const = 0;
};

}  // namespace engine
