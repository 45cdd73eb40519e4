#include "engine/Rendering/PostProcessing/PostProcessVolume.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(PostProcessVolume)

namespace {
std::vector<PostProcessVolume*>& EnabledVolumes() {
    static std::vector<PostProcessVolume*> volumes;
    return volumes;
}
}  // namespace

PostProcessVolume::~PostProcessVolume() { std::erase(EnabledVolumes(), this); }

const std::vector<PostProcessVolume*>& PostProcessVolume::AllEnabled() { return EnabledVolumes(); }

void PostProcessVolume::OnEnable() { EnabledVolumes().push_back(this); }

void PostProcessVolume::OnDisable() { std::erase(EnabledVolumes(), this); }

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::PostProcessVolume)
