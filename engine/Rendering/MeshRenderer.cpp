#include "engine/Rendering/MeshRenderer.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/Content/TypeRegistry.h"
#include "engine/Rendering/MeshCache.h"

namespace engine {

CAMPER_REGISTER_TYPE(MeshRenderer)

namespace {
// Sizes of the built-in primitives, centred on their origin: exactly what MeshCache's primitives span.
std::optional<Vector3> PrimitiveSize(std::string_view mesh) {
    static constexpr std::array<std::pair<std::string_view, Vector3>, 6> kPrimitives{{
        {"Cube", Vector3(1.0f, 1.0f, 1.0f)},
        {"Sphere", Vector3(1.0f, 1.0f, 1.0f)},
        {"Capsule", Vector3(1.0f, 2.0f, 1.0f)},
        {"Cylinder", Vector3(1.0f, 2.0f, 1.0f)},
        {"Plane", Vector3(10.0f, 0.0f, 10.0f)},
        {"Quad", Vector3(1.0f, 1.0f, 0.0f)},
    }};
    for (const auto& [name, size] : kPrimitives)
        if (name == mesh) return size;
    return std::nullopt;
}
}  // namespace

bool MeshRenderer::IsPrimitive() const { return PrimitiveSize(_mesh).has_value(); }

Bounds MeshRenderer::LocalBounds() const {
    if (auto size = PrimitiveSize(_mesh)) return Bounds(Vector3(0.0f), *size);
    if (const engine::Mesh* mesh = MeshCache::Find(_mesh)) return mesh->GetBounds();
    return Renderer::LocalBounds();
}

}  // namespace engine
