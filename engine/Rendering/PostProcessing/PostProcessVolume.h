#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Rendering/PostProcessing/PostProcessProfile.h"

namespace engine {

// Applies a post-processing profile to what the cameras see. The null back end only keeps these
// values; the GL back end blends the enabled global volumes' profiles by weight.
class PostProcessVolume final : public Behaviour {
    CAMPER_FIELDS(PostProcessVolume, Behaviour, profile, weight, isGlobal)

public:
    ~PostProcessVolume() override;

    // Enabled volumes on active objects, in the order they were enabled.
    static const std::vector<PostProcessVolume*>& AllEnabled();

    // The profile it applies, by resource path; shared, so animating it changes every volume using it.
    Ref<PostProcessProfile> profile;
    // How much of the profile shows, 0 to 1; 1 since a volume is mostly placed to show in full.
    float weight = 1.0f;
    // Applies everywhere rather than only where the volume stands; off, as a placed volume is local
    // unless the scene's designer (or a GlobalVolume) says otherwise.
    bool isGlobal = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
