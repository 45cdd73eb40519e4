#include "foundation/PostProcessing/GlobalVolume.h"

#include <algorithm>

#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Rendering/PostProcessing/PostProcessVolume.h"
#include "foundation/PostProcessing/PostProcessingManager.h"

CAMPER_REGISTER_TYPE(GlobalVolume)

namespace {

// The enabled volumes of the runtime. Raw pointers: a volume leaves in OnDisable, which always runs
// before it is destroyed.
struct EnabledVolumes {
    std::vector<GlobalVolume*> volumes;
};

}  // namespace

std::vector<GlobalVolume*>& GlobalVolume::Registered() { return engine::Service<EnabledVolumes>().volumes; }

void GlobalVolume::OnCreate() {
    if (auto* volume = GetComponent<engine::PostProcessVolume>()) volume->isGlobal = true;
}

void GlobalVolume::OnEnable() {
    auto* volume = GetComponent<engine::PostProcessVolume>();
    if (!volume) {
        engine::Log::Warning("A GlobalVolume needs a PostProcessVolume on its object.", this);
        return;
    }
    if (!volume->profile) return;
    // The manager is made fresh at start-up anyway; making it here lets a scene run without start-up.
    if (!PostProcessingManager::Instance()) PostProcessingManager::CreateInstance();
    _registered = volume->profile;
    Registered().push_back(this);
    PostProcessingManager::Instance()->RegisterGlobalProfile(_registered.Get());
}

void GlobalVolume::OnDisable() {
    auto& registered = Registered();
    std::erase(registered, this);
    const bool shared = std::any_of(registered.begin(), registered.end(), [this](const GlobalVolume* other) {
        return other->_registered == _registered;
    });
    if (_registered && !shared)
        if (PostProcessingManager* manager = PostProcessingManager::Instance())
            manager->UnregisterGlobalProfile(_registered.Get());
    _registered = nullptr;
}
