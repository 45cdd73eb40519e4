#include "engine/Rendering/MeshRenderer.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Rendering/MeshCache.h"

namespace engine {

CAMPER_REGISTER_TYPE(MeshRenderer)

bool MeshRenderer::IsPrimitive() const {
    return MeshCache::Primitive(_mesh) != nullptr;
}

const engine::Mesh* MeshRenderer::DrawnMesh() const {
    return MeshCache::Find(_mesh);
}

Bounds MeshRenderer::LocalBounds() const {
    // The bounds of what is drawn, primitive or mesh file, so culling and drawing never disagree.
    if (const engine::Mesh* mesh = DrawnMesh()) return mesh->GetBounds();
    return Renderer::LocalBounds();
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::MeshRenderer)
