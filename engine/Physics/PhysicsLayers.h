#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Content/DataAsset.h"

namespace engine {

// The project's layer table: what each layer number is called, and which layer pairs make no contacts
// when a world starts. Code uses masks as numbers; the names are for people and tools.
class PhysicsLayers : public DataAsset {
    CAMPER_FIELDS(PhysicsLayers, DataAsset, _names, _ignoredCollisions)
public:
    static constexpr const char* RESOURCE_PATH = "Physics/Layers";

    // "" for an unnamed layer or one outside 0 to 31.
    const std::string& NameOf(int layer) const;
    // -1 when no layer has the name.
    int LayerOf(std::string_view name) const;
    const std::vector<glm::ivec2>& IgnoredCollisions() const { return _ignoredCollisions; }

    // The table of the content, loaded once per run; null when the content has none.
    static PhysicsLayers* Load();

private:
    // layer names by number, 0 to 31; an empty name for a layer the project does not use
    std::vector<std::string> _names;
    // pairs of layer numbers that make no contacts in a new world; none, every layer meets every layer
    std::vector<glm::ivec2> _ignoredCollisions;
};

}  // namespace engine
