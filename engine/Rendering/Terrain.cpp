/*
 * Turns terrain data into what a renderer needs: one material per layer and a mesh with one
 * sub-mesh per layer, matched by index. Materials are refreshed when the data is set and when the
 * terrain is enabled. The mesh is built only when DrawnMesh() is asked for it, and again once the
 * data object or its version differs from the one last built.
 */
#include "engine/Rendering/Terrain.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"

namespace engine {

CAMPER_REGISTER_TYPE(Terrain)

void Terrain::SetTerrainData(TerrainData* data) {
    // Different data may log its own error; setting the same data again does not repeat the old
    // one.
    if (data != _terrainData.Get()) _reportedBadData = false;
    _terrainData = data;
    // Forces a rebuild at the next DrawnMesh(), even if the same data with the same version is set
    // again.
    _builtFrom = nullptr;
    MakeMaterials();
}

void Terrain::OnEnable() {
    // Comes before joining the enabled list, so the terrain is listed with its slots already
    // filled.
    MakeMaterials();
    Renderer::OnEnable();
}

void Terrain::MakeMaterials() {
    const TerrainData* data = _terrainData.Get();
    // Data without layers still gets one material, for the single sub-mesh of an unpainted
    // terrain; no data gives no slots.
    const size_t layers = data ? std::max<size_t>(data->TerrainLayers().size(), 1) : 0;
    _layerMaterials.resize(layers);
    std::vector<Material*> slots;
    for (size_t i = 0; i < layers; ++i) {
        if (!_layerMaterials[i]) _layerMaterials[i] = Material::Create(fmt::format("TerrainLayer{}", i));
        const TerrainLayer* layer = i < data->TerrainLayers().size() ? data->TerrainLayers()[i].Get() : nullptr;
        // A layer that is gone still draws its cells, grey, rather than leaving a hole.
        _layerMaterials[i]->SetMainColor(layer ? layer->LayerColor() : Color(0.5f, 0.5f, 0.5f, 1.0f));
        slots.push_back(_layerMaterials[i].get());
    }
    SetSharedMaterials(slots);
}

Bounds Terrain::LocalBounds() const {
    const TerrainData* data = _terrainData.Get();
    if (!data) return Renderer::LocalBounds();
    const Vector3 size = data->Size();
    // The vertices run from the object's origin to the full size, so the box is centred at half of
    // it: a size of (100, 20, 100) has its centre at (50, 10, 50).
    return Bounds(size * 0.5f, size);
}

const Mesh* Terrain::DrawnMesh() const {
    const TerrainData* data = _terrainData.Get();
    if (!data) return nullptr;
    if (_builtFrom != data || _builtVersion != data->Version()) BuildMesh();
    return _mesh.get();
}

void Terrain::BuildMesh() const {
    const TerrainData& data = *_terrainData;
    // Recorded before the heights are checked, so data that cannot be built is not tried again on
    // every call, only once it changes.
    _builtFrom = &data;
    _builtVersion = data.Version();
    _mesh.reset();
    if (!data.HasValidHeights()) {
        if (!_reportedBadData)
            Log::Error(fmt::format("Terrain on '{}': Resources/{} has heights that do not fill its grid",
                                   Name(), data.ResourcePath()),
                       this);
        _reportedBadData = true;
        return;
    }
    auto mesh = std::make_unique<engine::Mesh>();
    const int n = data.HeightmapResolution();
    const Vector3 size = data.Size();
    // There is one cell fewer than samples per side: 5 samples over a size of 100 lie 25 apart.
    const float stepX = size.x / static_cast<float>(n - 1), stepZ = size.z / static_cast<float>(n - 1);
    mesh->positions.reserve(static_cast<size_t>(n) * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            mesh->positions.emplace_back(x * stepX, data.GetHeight(x, z), z * stepZ);
            // Central differences, clamped at the edges.
            const float dx = data.GetHeight(x + 1, z) - data.GetHeight(x - 1, z);
            const float dz = data.GetHeight(x, z + 1) - data.GetHeight(x, z - 1);
            // The slope is the height change over two steps, and the normal leans towards the
            // falling side: a rise of 2 over two steps of 1 tilts it by 45 degrees.
            mesh->normals.push_back(glm::normalize(Vector3(-dx / (2.0f * stepX), 1.0f, -dz / (2.0f * stepZ))));
            mesh->uvs.emplace_back(static_cast<float>(x) / (n - 1), static_cast<float>(z) / (n - 1));
        }

    const bool painted = data.HasValidAlphamaps();
    const int layers = painted ? data.AlphamapLayers() : 1;
    // Gathering indices per layer first lets each layer become one unbroken run in the index
    // buffer.
    std::vector<std::vector<uint32_t>> byLayer(static_cast<size_t>(layers));
    const uint32_t row = static_cast<uint32_t>(n);
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            int layer = 0;
            if (painted) {
                // Samples the middle of the cell, which keeps u and v below 1: with n = 5, x = 3
                // gives 0.875, column 14 of an alphamap 16 wide.
                const float u = (x + 0.5f) / (n - 1), v = (z + 0.5f) / (n - 1);
                layer = data.DominantLayer(static_cast<int>(u * data.AlphamapWidth()),
                                           static_cast<int>(v * data.AlphamapHeight()));
            }
            // The cell becomes two triangles facing up: with 5 samples a row, the cell at x = 1, z
            // = 0 gives 1, 6, 7 and 1, 7, 2.
            const uint32_t a = static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x);
            for (uint32_t i : {a, a + row, a + row + 1, a, a + row + 1, a + 1})
                byLayer[static_cast<size_t>(layer)].push_back(i);
        }
    // A layer without cells still gets a sub-mesh of 0 indices; skipping it would shift the later
    // layers onto the wrong materials.
    for (const auto& indices : byLayer) {
        Mesh::SubMesh sub;
        sub.firstIndex = static_cast<uint32_t>(mesh->indices.size());
        sub.indexCount = static_cast<uint32_t>(indices.size());
        mesh->indices.insert(mesh->indices.end(), indices.begin(), indices.end());
        mesh->subMeshes.push_back(sub);
    }
    mesh->RecalculateBounds();
    _mesh = std::move(mesh);
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::Terrain)
