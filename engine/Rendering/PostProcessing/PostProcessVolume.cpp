/*
 * Keeps the list of enabled volumes current: enabling adds a volume, disabling takes it out, and
 * AllEnabled() hands the list to whoever draws.
 */
#include "engine/Rendering/PostProcessing/PostProcessVolume.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/EnabledList.h"

namespace engine {

CAMPER_REGISTER_TYPE(PostProcessVolume)

namespace {
using EnabledVolumes = EnabledList<PostProcessVolume>;
}  // namespace

// The list holds plain pointers, so a volume has to leave it before its memory goes.
PostProcessVolume::~PostProcessVolume() { EnabledVolumes::Remove(*this); }

const std::vector<PostProcessVolume*>& PostProcessVolume::AllEnabled() { return EnabledVolumes::All(); }

void PostProcessVolume::OnEnable() { EnabledVolumes::Add(*this); }

void PostProcessVolume::OnDisable() { EnabledVolumes::Remove(*this); }

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::PostProcessVolume)
