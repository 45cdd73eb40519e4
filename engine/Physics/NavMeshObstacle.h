#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Math/Types.h"

namespace engine {

// A box that navigation paths go around while the component is enabled: a finished building piece
// switches it on, a preview or a frame off. Nothing reads it yet; the navigation meshes will.
class NavMeshObstacle final : public FrameFreeBehaviour {
    CAMPER_FIELDS(NavMeshObstacle, FrameFreeBehaviour, _center, _size)

public:
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center) { _center = center; }
    Vector3 Size() const { return _size; }
    // Negative sizes are taken by their absolute value.
    void SetSize(const Vector3& size);

private:
    // metres, in the object's space; 0 puts the box on the object's origin
    Vector3 _center{0.0f};
    // metres, full edge lengths before scale; 1 m matches a unit cube model
    Vector3 _size{1.0f};
};

}  // namespace engine
