#pragma once

#include <string>
#include <vector>

#include "engine/Animation/RuntimeAnimatorController.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"

namespace engine {

// A state machine as content. Only the clips its states play are kept so far: transitions and blending
// come with skeletal playback.
class AnimatorController final : public RuntimeAnimatorController {
    CAMPER_FIELDS(AnimatorController, RuntimeAnimatorController, _clips)

public:
    std::vector<AnimationClip*> AnimationClips() const override;
    void SetClips(std::vector<AnimationClip*> clips);

private:
    // By resource path, in state order; empty until a designer adds states.
    std::vector<Ref<AnimationClip>> _clips;
};

}  // namespace engine
