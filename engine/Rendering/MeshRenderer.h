#pragma once

#include <string>

#include "engine/Content/FieldMacros.h"
#include "engine/Rendering/Renderer.h"

namespace engine {

// Draws one mesh: a built-in primitive by name ("Cube", "Sphere", "Capsule", "Cylinder", "Plane",
// "Quad") or a mesh file by resource path ("Meshes/Crate", an OBJ file), both found through MeshCache.
class MeshRenderer final : public Renderer {
    CAMPER_FIELDS(MeshRenderer, Renderer, _mesh)

public:
    const std::string& Mesh() const { return _mesh; }
    void SetMesh(std::string mesh) { _mesh = std::move(mesh); }
    bool IsPrimitive() const;

    // The mesh's own box; a unit cube for a mesh that cannot be loaded.
    Bounds LocalBounds() const override;
    // The primitive or the mesh file; null for one that cannot be loaded.
    const engine::Mesh* DrawnMesh() const override;

private:
    // "Cube": the placeholder every object can show until it has a model.
    std::string _mesh = "Cube";
};

}  // namespace engine
