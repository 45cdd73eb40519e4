#pragma once

#include <memory>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Physics/TerrainData.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/Mesh.h"
#include "engine/Rendering/Renderer.h"

namespace engine {

// Draws terrain data as a mesh of its height grid, one sub-mesh per layer: each cell goes to the
// layer heaviest in the alphamap under its middle and takes that layer's colour. Built again when the
// data changes; materials follow the layers as they were when the terrain was enabled or given its data.
class Terrain final : public Renderer {
    CAMPER_FIELDS(Terrain, Renderer, _terrainData)

public:
    TerrainData* GetTerrainData() const { return _terrainData.Get(); }
    void SetTerrainData(TerrainData* data);

    Bounds LocalBounds() const override;
    const engine::Mesh* DrawnMesh() const override;

protected:
    void OnEnable() override;

private:
    void MakeMaterials();
    void BuildMesh() const;

    // The terrain to draw; none draws nothing.
    Ref<TerrainData> _terrainData;
    std::vector<std::unique_ptr<Material>> _layerMaterials;
    mutable std::unique_ptr<engine::Mesh> _mesh;
    mutable uint64_t _builtVersion = 0;
    mutable const TerrainData* _builtFrom = nullptr;
    mutable bool _reportedBadData = false;
};

}  // namespace engine
