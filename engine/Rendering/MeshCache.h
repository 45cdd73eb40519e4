#pragma once

#include <string_view>

#include "engine/Rendering/Mesh.h"

namespace engine {

// The meshes MeshRenderers name: the built-in primitives ("Cube", "Sphere", "Capsule", "Cylinder",
// "Plane", "Quad"), made once for the run, and mesh files under the resources ("Meshes/Crate" is
// assets/Resources/Meshes/Crate.obj), loaded on first use and kept until the resource cache resets.
class MeshCache {
public:
    // Null for a name that is neither; a missing or broken file is logged once and then stays null.
    static const Mesh* Find(std::string_view name);
    // The primitive of that name; null for any other name.
    static const Mesh* Primitive(std::string_view name);
};

}  // namespace engine
