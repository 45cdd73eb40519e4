/*
 * Counts capture requests per probe and queues the probes in the runtime until a back end collects
 * them. RenderProbe() raises the request count, TakePendingRenders() copies it into the finished
 * count, and an id is done once the finished count reaches it.
 */
#include "engine/Rendering/ReflectionProbe.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Runtime.h"

namespace engine {

CAMPER_REGISTER_TYPE(ReflectionProbe)

namespace {

struct PendingProbes {
    std::vector<Ref<ReflectionProbe>> probes;
};

}  // namespace

int ReflectionProbe::RenderProbe() {
    auto& pending = Service<PendingProbes>().probes;
    // Equal counts mean the probe is not queued yet. With 2 requested and 2 finished it is queued
    // and gets id 3; asking again before the capture gives id 4 without a second entry.
    if (_finished == _requests) pending.emplace_back(this);
    return ++_requests;
}

bool ReflectionProbe::IsFinishedRendering(int renderId) const {
    return renderId <= _finished;
}

std::vector<ReflectionProbe*> ReflectionProbe::TakePendingRenders() {
    std::vector<ReflectionProbe*> taken;
    PendingProbes* pending = FindService<PendingProbes>();
    if (!pending) return taken;
    for (const Ref<ReflectionProbe>& ref : pending->probes)
        if (ReflectionProbe* probe = ref.Get()) {
            // Requests made before the capture are all served by it.
            probe->_finished = probe->_requests;
            taken.push_back(probe);
        }
    pending->probes.clear();
    return taken;
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::ReflectionProbe)
