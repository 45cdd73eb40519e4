#pragma once

#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/TerrainData.h"

namespace engine {

// A height field. The grid's first sample sits at the object's origin; samples run along +X in rows,
// rows along +Z, and each height is in metres above the origin. With terrain data the grid and size
// are the data's, taken whenever the shape is built (enabling, SetTerrainData).
class TerrainCollider : public Collider {
    CAMPER_FIELDS(TerrainCollider, Collider, _resolutionX, _resolutionZ, _size, _heights, _terrainData)
public:
    TerrainData* GetTerrainData() const { return _terrainData.Get(); }
    void SetTerrainData(TerrainData* data);

    int ResolutionX() const { return _resolutionX; }
    int ResolutionZ() const { return _resolutionZ; }
    const std::vector<float>& Heights() const { return _heights; }
    // Throws std::invalid_argument unless both resolutions are at least 2 and there is one height per
    // sample.
    void SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights);
    // Width along X and length along Z of the whole grid.
    Vector2 Size() const { return _size; }
    void SetSize(const Vector2& size);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) override;
    Vector3 ShapeCenter() const override;

private:
    bool IsValid() const;

    // samples along X; 2 (one cell) is the smallest grid
    int _resolutionX = 2;
    // samples along Z; 2 (one cell) is the smallest grid
    int _resolutionZ = 2;
    // metres along X and Z covered by the grid; 100 m is one tile of the open map
    Vector2 _size{100.0f, 100.0f};
    // metres above the origin, resolutionX per row, resolutionZ rows; flat until terrain data arrives
    std::vector<float> _heights = std::vector<float>(4, 0.0f);
    // The terrain whose heights this follows; none keeps the grid above.
    Ref<TerrainData> _terrainData;
    bool _reportedBadData = false;
};

}  // namespace engine
