#pragma once

#include <cstdint>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"
#include "engine/Physics/TerrainLayer.h"

namespace engine {

// A terrain as data: its size, a square grid of heights and an alphamap of layer weights over its
// layers. The terrain's first height sample and alphamap cell sit at its object's origin; samples run
// along +X in rows, rows along +Z. The terrain collider builds its height field from it and the
// terrain renderer its mesh.
class TerrainData final : public DataAsset {
    CAMPER_FIELDS(TerrainData, DataAsset, _size, _heightmapResolution, _heights, _alphamapWidth,
                  _alphamapHeight, _alphamaps, _terrainLayers)
public:
    // The most samples a side of either map may have; a file asking for more is refused.
    static constexpr int MAX_RESOLUTION = 4097;
    static constexpr int MAX_LAYERS = 32;

    // Width (X), greatest height (Y) and length (Z), in metres.
    Vector3 Size() const { return _size; }
    // Values that are not finite are refused; negative ones taken by their size.
    void SetSize(const Vector3& size);

    // Samples along each side of the height grid.
    int HeightmapResolution() const { return _heightmapResolution; }
    // 0 to 1 of the height; resolution × resolution of them.
    const std::vector<float>& Heights() const { return _heights; }
    // Throws std::invalid_argument for a resolution outside 2 to MAX_RESOLUTION, a count that does not
    // fill the grid, or a height outside 0 to 1.
    void SetHeights(int resolution, std::vector<float> heights);
    // Metres above the origin at sample (x, z), clamped into the grid.
    float GetHeight(int x, int z) const;

    int AlphamapWidth() const { return _alphamapWidth; }
    int AlphamapHeight() const { return _alphamapHeight; }
    int AlphamapLayers() const { return static_cast<int>(_terrainLayers.size()); }
    // Weights by cell and layer: ((z × width) + x) × layers + layer.
    const std::vector<float>& Alphamaps() const { return _alphamaps; }
    // Throws std::invalid_argument for a size outside 1 to MAX_RESOLUTION, a count that is not
    // width × height × layers, or a weight that is negative or not finite.
    void SetAlphamaps(int width, int height, std::vector<float> weights);
    // 0 outside the map or for a layer it does not have.
    float GetAlphamap(int x, int z, int layer) const;

    // The heaviest layer of cell (x, z), clamped into the map: the first of equal weights, 0 when all
    // are 0 or there is no map.
    int DominantLayer(int x, int z) const;

    const std::vector<Ref<TerrainLayer>>& TerrainLayers() const { return _terrainLayers; }
    // Clears the alphamap when the count changes (throws beyond MAX_LAYERS).
    void SetTerrainLayers(std::vector<TerrainLayer*> layers);

    // The maps fill their sizes with usable values; what the collider and renderer check first.
    bool HasValidHeights() const;
    bool HasValidAlphamaps() const;
    // Changes with every edit, so what was built from the data knows when to build again.
    uint64_t Version() const { return _version; }

private:
    // Metres; 100 m across and 20 m high, a tile of the open map.
    Vector3 _size{100.0f, 20.0f, 100.0f};
    // Samples per side; 2 (one flat cell) until a designer paints heights.
    int _heightmapResolution = 2;
    // 0 to 1, row by row along +Z.
    std::vector<float> _heights = std::vector<float>(4, 0.0f);
    // Cells per side of the alphamap; 0 until layers are painted.
    int _alphamapWidth = 0;
    int _alphamapHeight = 0;
    std::vector<float> _alphamaps;
    std::vector<Ref<TerrainLayer>> _terrainLayers;
    uint64_t _version = 1;
};

}  // namespace engine
