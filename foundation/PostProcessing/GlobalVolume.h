#pragma once

#include <vector>

#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Rendering/PostProcessing/PostProcessProfile.h"

// Sits beside a global PostProcessVolume and keeps its profile on the post-processing manager's
// stack while it is enabled, so the effects animate whichever global volume came last. Volumes may
// share a profile (across a scene change, say): it leaves the stack only with the last of them.
class GlobalVolume final : public engine::Behaviour {
protected:
    // Marks the volume global: this component is only ever placed beside the scene-wide volume.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<GlobalVolume*>& Registered();

    // What was registered, so the same profile is unregistered even if the volume's changed meanwhile.
    engine::Ref<engine::PostProcessProfile> _registered;
};
