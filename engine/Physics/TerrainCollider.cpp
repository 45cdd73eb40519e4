/*
 * Turns a grid of heights into a Bullet height field. The grid comes either from SetHeights or
 * from terrain data, which MakeShape copies over the collider's own grid and size at each build,
 * replacing what was set by hand. ShapeCenter reads those same members, so it matches terrain data
 * only once MakeShape has copied it. Bad data yields no shape and is logged once until the source
 * changes.
 */
#include "engine/Physics/TerrainCollider.h"

#include <algorithm>
#include <stdexcept>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"
#include "engine/Physics/Internal/PhysicsWorld.h"

namespace engine {

CAMPER_REGISTER_TYPE(TerrainCollider)

void TerrainCollider::SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights) {
    if (resolutionX < 2 || resolutionZ < 2)
        throw std::invalid_argument("TerrainCollider::SetHeights: a grid needs at least 2 samples each way");
    // The check above has ruled out negative resolutions, which would wrap to huge values in these
    // casts; widening before multiplying avoids int overflow.
    if (heights.size() != static_cast<size_t>(resolutionX) * static_cast<size_t>(resolutionZ))
        throw std::invalid_argument(fmt::format("TerrainCollider::SetHeights: {} heights for a {} by {} grid",
                                                heights.size(), resolutionX, resolutionZ));
    // The current shape may still point into _heights, so the vector is replaced only between
    // these two calls.
    BeginShapeEdit();
    _resolutionX = resolutionX;
    _resolutionZ = resolutionZ;
    _heights = std::move(heights);
    _reportedBadData = false;
    EndShapeEdit();
}

void TerrainCollider::SetTerrainData(TerrainData* data) {
    BeginShapeEdit();
    // The same broken data given again is not told again.
    if (data != _terrainData.Get()) _reportedBadData = false;
    _terrainData = data;
    EndShapeEdit();
}

void TerrainCollider::SetSize(const Vector2& size) {
    _size = glm::abs(size);
    ShapeChanged();
}

bool TerrainCollider::IsValid() const {
    return _resolutionX >= 2 && _resolutionZ >= 2 && _size.x > 0 && _size.y > 0 &&
           _heights.size() == static_cast<size_t>(_resolutionX) * static_cast<size_t>(_resolutionZ);
}

Vector3 TerrainCollider::ShapeCenter() const {
    if (!IsValid()) return Vector3(0.0f);
    // Heights from 2 to 10 on a 100 by 100 m grid give (50, 6, 50).
    const auto [low, high] = std::minmax_element(_heights.begin(), _heights.end());
    // Bullet centres a height field on its bounding box; the grid itself starts at the origin.
    return Vector3(_size.x * 0.5f, (*low + *high) * 0.5f, _size.y * 0.5f);
}

std::unique_ptr<btCollisionShape> TerrainCollider::MakeShape(const Vector3& scale) {
    if (const TerrainData* data = _terrainData.Get()) {
        if (!data->HasValidHeights()) {
            if (!_reportedBadData)
                Log::Error(fmt::format("TerrainCollider on '{}': Resources/{} has heights that do not fill its grid",
                                       Name(), data->ResourcePath()),
                           this);
            _reportedBadData = true;
            return nullptr;
        }
        const int resolution = data->HeightmapResolution();
        _resolutionX = _resolutionZ = resolution;
        _heights.resize(data->Heights().size());
        for (int z = 0; z < resolution; ++z)
            for (int x = 0; x < resolution; ++x)
                _heights[static_cast<size_t>(z) * resolution + x] = data->GetHeight(x, z);
        // _size.y holds the length along Z; the data's own y is not used here.
        _size = Vector2(data->Size().x, data->Size().z);
    }
    if (!IsValid()) {
        if (!_reportedBadData)
            Log::Error(fmt::format("TerrainCollider on '{}': the heights do not fill its {} by {} grid",
                                   Name(), _resolutionX, _resolutionZ),
                       this);
        _reportedBadData = true;
        return nullptr;
    }
    const auto [low, high] = std::minmax_element(_heights.begin(), _heights.end());
    // Bullet keeps the pointer and does not copy the samples, so _heights must outlive the shape
    // and not reallocate under it. The 1 makes Y the up axis.
    auto field = std::make_unique<btHeightfieldTerrainShape>(_resolutionX, _resolutionZ, _heights.data(),
                                                             *low, *high, 1, false);
    // Bullet spaces samples one unit apart, and n samples span n - 1 cells: 5 samples over 100 m
    // scale by 25. Heights are already in metres, so Y takes the object's scale alone.
    field->setLocalScaling(btVector3(_size.x / static_cast<float>(_resolutionX - 1) * scale.x, scale.y,
                                     _size.y / static_cast<float>(_resolutionZ - 1) * scale.z));
    return field;
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::TerrainCollider)
