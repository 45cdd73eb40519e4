/*
 * Answers layer name and number lookups from the content's table, where a layer's number is its
 * index in the name list.
 */
#include "engine/Physics/PhysicsLayers.h"

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"

namespace engine {

CAMPER_REGISTER_TYPE(PhysicsLayers)

const std::string& PhysicsLayers::NameOf(int layer) const {
    // Static, since the method returns a reference that must outlive the call.
    static const std::string none;
    if (layer < 0 || layer > 31 || static_cast<size_t>(layer) >= _names.size()) return none;
    return _names[static_cast<size_t>(layer)];
}

int PhysicsLayers::LayerOf(std::string_view name) const {
    // Unused layers hold empty names, so an empty search would match one of them.
    if (name.empty()) return -1;
    for (size_t i = 0; i < _names.size() && i < 32; ++i)
        if (_names[i] == name) return static_cast<int>(i);
    return -1;
}

PhysicsLayers* PhysicsLayers::Load() {
    return Resources::Load<PhysicsLayers>(RESOURCE_PATH);
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::PhysicsLayers)
