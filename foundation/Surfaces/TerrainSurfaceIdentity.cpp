/*
 * Turns a raycast hit or a collision on a terrain into a surface definition. Both overrides reduce
 * their input to one world point and pass it to SurfaceAt, which finds the alphamap cell under it,
 * takes that cell's dominant layer and looks the layer up in the configured pairs. A step that
 * finds nothing yields null, leaving the fallback to the caller.
 */
#include "foundation/Surfaces/TerrainSurfaceIdentity.h"

#include <cmath>
#include <limits>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(TerrainSurfaceIdentity)

namespace {

// A cell index from a share of the map, truncated and kept inside it: a point on or past the far edge
// (or a share that is not finite) reads the last cell, never past the map.
int Cell(float share, int cells) {
    // Positive infinity gives the last cell; NaN fails the comparison and gives cell 0.
    if (!std::isfinite(share)) return share > 0.0f ? cells - 1 : 0;
    const float scaled = share * static_cast<float>(cells);
    if (scaled <= 0.0f) return 0;
    // Bounds come before the cast, which is undefined for floats outside int's range. With 512
    // cells, share 0.5 gives 256 and share 1.0 gives 511.
    if (scaled >= static_cast<float>(cells - 1)) return cells - 1;
    return static_cast<int>(scaled);
}

}  // namespace

SurfaceDefinition* TerrainSurfaceIdentity::SurfaceAt(const engine::TerrainCollider& collider,
                                                     const engine::Vector3& point) const {
    const engine::TerrainData* data = collider.GetTerrainData();
    if (!data || data->AlphamapWidth() < 1 || data->AlphamapHeight() < 1) return nullptr;
    const engine::Vector3 origin = collider.GetTransform().Position();
    const engine::Vector3 size = data->Size();
    const int x = Cell((point.x - origin.x) / size.x, data->AlphamapWidth());
    const int z = Cell((point.z - origin.z) / size.z, data->AlphamapHeight());
    const int layer = data->DominantLayer(x, z);
    const auto& layers = data->TerrainLayers();
    if (layer >= static_cast<int>(layers.size())) return nullptr;
    const engine::TerrainLayer* dominant = layers[static_cast<size_t>(layer)].Get();
    if (!dominant) return nullptr;
    // Layers match by pointer, and the first pair listed for a layer wins.
    for (const LayerSurfacePair& pair : _layerSurfaceData)
        if (pair.Layer.Get() == dominant) return pair.Surface.Def();
    return nullptr;
}

SurfaceDefinition* TerrainSurfaceIdentity::GetSurfaceFromHit(const engine::TerrainCollider& collider,
                                                             const engine::RaycastHit& hit) const {
    return SurfaceAt(collider, hit.point);
}

SurfaceDefinition* TerrainSurfaceIdentity::GetSurfaceFromCollision(const engine::TerrainCollider& collider,
                                                                   const engine::Collision& collision) const {
    if (collision.contacts.empty()) return nullptr;
    return SurfaceAt(collider, collision.contacts.front().point);
}

CAMPER_DEFINE_FIELDS(TerrainSurfaceIdentity)
