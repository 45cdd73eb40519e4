#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math/Bounds.h"
#include "engine/Math/Types.h"

namespace engine {

class Camera;
class Light;
class Material;
class Mesh;
class Renderer;

// One sub-mesh to draw with one material.
struct DrawItem {
    const Renderer* renderer = nullptr;
    // Null for a renderer whose mesh cannot be loaded: it is counted but draws nothing.
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    uint32_t subMesh = 0;
    int renderQueue = 0;
    // Metres along the camera's forward axis to the centre of the renderer's bounds.
    float depth = 0.0f;
    glm::mat4 localToWorld{1.0f};
};

// What one camera sees this frame, with no GPU work: enabled renderers with a material on a layer in the
// camera's culling mask whose world bounds touch the view frustum, as sorted draw items, and the lights
// to shade them with. Built every frame into the same vectors, so a warmed-up list allocates nothing.
class DrawList {
public:
    // Render queues above this are transparent: drawn after the opaque ones, back to front.
    static constexpr int TRANSPARENT_QUEUE = 2500;
    static constexpr size_t MAX_DIRECTIONAL_LIGHTS = 4;
    static constexpr size_t MAX_LOCAL_LIGHTS = 8;

    // `aspect` is the target's width over its height.
    void Build(const Camera& camera, float aspect);

    // Opaque items first, by render queue and front to back (items at about the same distance grouped by
    // material, then mesh, to spare state changes); then transparent ones by queue, back to front.
    const std::vector<DrawItem>& Items() const { return _items; }
    size_t OpaqueCount() const { return _opaqueCount; }
    // Enabled lights with some intensity: the directional ones first (up to MAX_DIRECTIONAL_LIGHTS), then
    // the point and spot lights nearest the camera (up to MAX_LOCAL_LIGHTS).
    const std::vector<const Light*>& Lights() const { return _lights; }
    size_t DirectionalLightCount() const { return _directionalCount; }

    // Renderers with at least one draw item (shadow-only ones have none).
    size_t RenderersDrawn() const { return _renderersDrawn; }
    // Renderers with a material on a visible layer that cast shadows, in view or not: a shadow falls into
    // view from outside it.
    size_t ShadowCasters() const { return _shadowCasters; }

    // The six planes of a view-projection matrix's frustum, each keeping the inside non-negative; a box
    // touching a plane counts as inside.
    struct Frustum {
        explicit Frustum(const glm::mat4& viewProjection);
        bool Touches(const Bounds& bounds) const;
        glm::vec4 planes[6];
    };

private:
    struct SortKey {
        int queue;
        int distanceBand;
        const Material* material;
        const Mesh* mesh;
        float depth;
        uint32_t index;
    };

    void CollectLights(const Vector3& eye);

    std::vector<DrawItem> _items;
    std::vector<DrawItem> _unsorted;
    std::vector<SortKey> _keys;
    std::vector<const Light*> _lights;
    std::vector<std::pair<float, const Light*>> _localLights;
    size_t _opaqueCount = 0;
    size_t _directionalCount = 0;
    size_t _renderersDrawn = 0;
    size_t _shadowCasters = 0;
};

}  // namespace engine
