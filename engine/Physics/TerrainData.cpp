/*
 * Checks and stores a terrain's size, height grid and layer weights, and reads them back by sample
 * or cell. The setters test their whole input before they write a field, so a call that throws
 * leaves the data and its version as they were. Layers come before weights: SetAlphamaps measures
 * its list against the current layer count, and SetTerrainLayers drops the weights when that count
 * changes. Content can fill the fields without the setters, so the readers test their index
 * against the list and the HasValid methods repeat the setters' tests.
 */
#include "engine/Physics/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"

namespace engine {

CAMPER_REGISTER_TYPE(TerrainData)

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void TerrainData::SetSize(const Vector3& size) {
    if (!Finite(size)) throw std::invalid_argument("TerrainData::SetSize: the size must be finite");
    // A size of (-50, 20, 100) is stored as (50, 20, 100). Zero passes here, but HasValidHeights
    // refuses it for width or length.
    _size = glm::abs(size);
    ++_version;
}

void TerrainData::SetHeights(int resolution, std::vector<float> heights) {
    if (resolution < 2 || resolution > MAX_RESOLUTION)
        throw std::invalid_argument(fmt::format("TerrainData::SetHeights: a resolution of {}", resolution));
    if (heights.size() != static_cast<size_t>(resolution) * static_cast<size_t>(resolution))
        throw std::invalid_argument(fmt::format("TerrainData::SetHeights: {} heights for a {} by {} grid",
                                                heights.size(), resolution, resolution));
    // Written as a negated range so that NaN is caught too: every comparison with NaN is false.
    if (std::any_of(heights.begin(), heights.end(), [](float h) { return !(h >= 0.0f && h <= 1.0f); }))
        throw std::invalid_argument("TerrainData::SetHeights: heights run from 0 to 1");
    _heightmapResolution = resolution;
    _heights = std::move(heights);
    ++_version;
}

float TerrainData::GetHeight(int x, int z) const {
    // Bounds are checked against the list itself: a file may give a resolution the list does not fill.
    const int last = std::max(_heightmapResolution - 1, 0);
    // With a resolution of 3, sample (5, 1) is clamped to (2, 1) and read at 1 × 3 + 2 = 5; a
    // stored 0.5 under a size of 20 m gives 10 m. The max above keeps the upper bound of the
    // clamps from falling below 0.
    const size_t index = static_cast<size_t>(std::clamp(z, 0, last)) * static_cast<size_t>(_heightmapResolution) +
                         static_cast<size_t>(std::clamp(x, 0, last));
    return index < _heights.size() ? _heights[index] * _size.y : 0.0f;
}

void TerrainData::SetAlphamaps(int width, int height, std::vector<float> weights) {
    if (width < 1 || height < 1 || width > MAX_RESOLUTION || height > MAX_RESOLUTION)
        throw std::invalid_argument(fmt::format("TerrainData::SetAlphamaps: a {} by {} map", width, height));
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Without layers the expected count is 0, so only an empty list passes.
    if (weights.size() != cells * _terrainLayers.size())
        throw std::invalid_argument(fmt::format("TerrainData::SetAlphamaps: {} weights for {} cells of {} layers",
                                                weights.size(), cells, _terrainLayers.size()));
    if (std::any_of(weights.begin(), weights.end(), [](float w) { return !(std::isfinite(w) && w >= 0.0f); }))
        throw std::invalid_argument("TerrainData::SetAlphamaps: weights are finite and not negative");
    _alphamapWidth = width;
    _alphamapHeight = height;
    _alphamaps = std::move(weights);
    ++_version;
}

float TerrainData::GetAlphamap(int x, int z, int layer) const {
    if (x < 0 || z < 0 || x >= _alphamapWidth || z >= _alphamapHeight || layer < 0 || layer >= AlphamapLayers())
        return 0.0f;
    const size_t cell = static_cast<size_t>(z) * static_cast<size_t>(_alphamapWidth) + static_cast<size_t>(x);
    // The weights of one cell lie side by side. In a map 4 cells wide with 3 layers, cell (2, 1)
    // is number 6 and its layer 1 is at 6 × 3 + 1 = 19.
    const size_t index = cell * _terrainLayers.size() + static_cast<size_t>(layer);
    return index < _alphamaps.size() ? _alphamaps[index] : 0.0f;
}

int TerrainData::DominantLayer(int x, int z) const {
    if (_alphamapWidth < 1 || _alphamapHeight < 1) return 0;
    x = std::clamp(x, 0, _alphamapWidth - 1);
    z = std::clamp(z, 0, _alphamapHeight - 1);
    int best = 0;
    float bestWeight = 0.0f;
    for (int layer = 0; layer < AlphamapLayers(); ++layer) {
        const float weight = GetAlphamap(x, z, layer);
        // Strictly greater, so weights of 0.2, 0.5 and 0.5 give layer 1, and a NaN read from
        // content never wins.
        if (weight > bestWeight) {
            best = layer;
            bestWeight = weight;
        }
    }
    return best;
}

void TerrainData::SetTerrainLayers(std::vector<TerrainLayer*> layers) {
    if (layers.size() > static_cast<size_t>(MAX_LAYERS))
        throw std::invalid_argument(fmt::format("TerrainData::SetTerrainLayers: {} layers", layers.size()));
    // Compared before the assignment below replaces the old list.
    const bool sameCount = layers.size() == _terrainLayers.size();
    _terrainLayers.assign(layers.begin(), layers.end());
    // The layer count is the stride of the weight list, so old weights would be read for the wrong
    // cells under a new count. With an equal count they stay and apply to the new layers by
    // position.
    if (!sameCount) {
        _alphamaps.clear();
        _alphamapWidth = _alphamapHeight = 0;
    }
    ++_version;
}

bool TerrainData::HasValidHeights() const {
    if (!Finite(_size) || _size.x <= 0.0f || _size.z <= 0.0f) return false;
    // The range is tested before the casts below, so a negative resolution never becomes a huge
    // size_t.
    if (_heightmapResolution < 2 || _heightmapResolution > MAX_RESOLUTION) return false;
    if (_heights.size() != static_cast<size_t>(_heightmapResolution) * static_cast<size_t>(_heightmapResolution))
        return false;
    return std::all_of(_heights.begin(), _heights.end(), [](float h) { return h >= 0.0f && h <= 1.0f; });
}

bool TerrainData::HasValidAlphamaps() const {
    if (_terrainLayers.empty() || _terrainLayers.size() > static_cast<size_t>(MAX_LAYERS)) return false;
    if (_alphamapWidth < 1 || _alphamapHeight < 1 || _alphamapWidth > MAX_RESOLUTION ||
        _alphamapHeight > MAX_RESOLUTION)
        return false;
    const size_t cells = static_cast<size_t>(_alphamapWidth) * static_cast<size_t>(_alphamapHeight);
    if (_alphamaps.size() != cells * _terrainLayers.size()) return false;
    // Weights need not add up to 1; DominantLayer only compares them.
    return std::all_of(_alphamaps.begin(), _alphamaps.end(), [](float w) { return std::isfinite(w) && w >= 0.0f; });
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::TerrainData)
