/*
 * Turns the enabled renderers and lights into what one camera has to draw. Build filters renderers
 * by layer, material and view frustum, writes one unsorted item per usable sub-mesh, sorts small
 * keys that point at those items, and copies the items out in key order. CollectLights then picks
 * the lights for the same eye position. The items hold raw pointers to renderers, meshes and
 * materials, so a list is valid only while those objects live.
 */
#include "engine/Rendering/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/Light.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/Mesh.h"
#include "engine/Rendering/Renderer.h"

namespace engine {

// A point is in view when its clip x, y and z each lie between -w and w, and each of those six
// tests is a sum or difference of two rows. glm indexes the column first, so a row gathers one
// component from each column. The planes are not normalised, because Touches needs only the sign.
DrawList::Frustum::Frustum(const glm::mat4& m) {
    // Read off the matrix's rows.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = row3 + row0;
    planes[1] = row3 - row0;
    planes[2] = row3 + row1;
    planes[3] = row3 - row1;
    planes[4] = row3 + row2;
    planes[5] = row3 - row2;
}

bool DrawList::Frustum::Touches(const Bounds& bounds) const {
    for (const glm::vec4& p : planes) {
        const Vector3 n(p);
        // How far the box extends from its centre along the plane's normal. With normal (1, 0, 0),
        // w = 5 and a centre at x = -6, an extent of 2 gives -6 + 5 + 2 = 1 and touches, while 0.5
        // gives -0.5 and is outside.
        const float reach = glm::dot(glm::abs(n), bounds.extents);
        if (glm::dot(n, bounds.center) + p.w + reach < 0.0f) return false;
    }
    // A box near a frustum corner can pass all six tests and still be out of view; that costs a
    // draw but loses nothing visible.
    return true;
}

void DrawList::Build(const Camera& camera, float aspect) {
    _unsorted.clear();
    _keys.clear();
    _items.clear();
    _renderersDrawn = _shadowCasters = _opaqueCount = 0;

    const Transform& eyeTransform = camera.GetTransform();
    const Vector3 eye = eyeTransform.Position();
    const Vector3 forward = eyeTransform.Forward();
    // Planes taken from projection times view are in world space, so world bounds are tested as
    // they are.
    const Frustum frustum(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
    const uint32_t mask = camera.CullingMask();

    for (const Renderer* renderer : Renderer::AllEnabled()) {
        if (!(mask & (1u << renderer->GetSceneObject().Layer()))) continue;
        const auto& materials = renderer->SharedMaterials();
        if (std::none_of(materials.begin(), materials.end(),
                         [](const auto& m) { return static_cast<bool>(m); }))
            continue;
        const ShadowCastingMode shadows = renderer->ShadowCasting();
        if (shadows != ShadowCastingMode::Off) ++_shadowCasters;
        if (shadows == ShadowCastingMode::ShadowsOnly) continue;
        // Looked up once: the mesh gives both the box to cull by and what to draw.
        const Mesh* mesh = renderer->DrawnMesh();
        const Bounds bounds = renderer->WorldBounds(mesh ? mesh->GetBounds() : renderer->LocalBounds());
        if (!frustum.Touches(bounds)) continue;

        ++_renderersDrawn;
        // Without a mesh one slot is still offered, so the item carries a null mesh that the
        // drawing code has to skip.
        const size_t subMeshes = mesh ? mesh->subMeshes.size() : 1;
        const float depth = glm::dot(bounds.center - eye, forward);
        const glm::mat4& toWorld = renderer->GetTransform().LocalToWorldMatrix();
        // One item per sub-mesh that has a material in its slot; slots beyond the sub-meshes draw nothing.
        for (size_t slot = 0; slot < std::min(subMeshes, materials.size()); ++slot) {
            const Material* material = materials[slot].Get();
            if (!material) continue;
            _unsorted.push_back({renderer, mesh, material, static_cast<uint32_t>(slot),
                                 material->RenderQueue(), depth, toWorld});
        }
    }

    for (uint32_t i = 0; i < _unsorted.size(); ++i) {
        const DrawItem& item = _unsorted[i];
        // Bands that double in width with distance: near things are told apart finely, far ones coarsely.
        const int band = static_cast<int>(std::floor(std::log2(std::max(item.depth, 0.25f)) * 2.0f));
        // There are two bands per doubling of distance: 4 m falls in band 4, 6 m in band 5 and 8 m
        // in band 6. The floor of 0.25 keeps the logarithm defined for centres at or behind the
        // eye, which land in band -4. The key's index leads back to the item, so sorting does not
        // move the matrices.
        _keys.push_back({item.renderQueue, band, item.material, item.mesh, item.depth, i});
    }
    std::sort(_keys.begin(), _keys.end(), [](const SortKey& a, const SortKey& b) {
        const bool aClear = a.queue > TRANSPARENT_QUEUE, bClear = b.queue > TRANSPARENT_QUEUE;
        if (aClear != bClear) return bClear;
        if (a.queue != b.queue) return a.queue < b.queue;
        // Blending depends on exact order, so transparent items skip the bands and the grouping by
        // material.
        if (aClear) {
            if (a.depth != b.depth) return a.depth > b.depth;
            return a.index < b.index;
        }
        if (a.distanceBand != b.distanceBand) return a.distanceBand < b.distanceBand;
        // std::less gives a total order even for pointers to unrelated objects, which a plain <
        // does not promise.
        if (a.material != b.material) return std::less<>()(a.material, b.material);
        if (a.mesh != b.mesh) return std::less<>()(a.mesh, b.mesh);
        if (a.depth != b.depth) return a.depth < b.depth;
        // The index settles full ties, since std::sort is not stable and equal items could
        // otherwise change places.
        return a.index < b.index;
    });
    for (const SortKey& key : _keys) {
        _items.push_back(_unsorted[key.index]);
        if (key.queue <= TRANSPARENT_QUEUE) ++_opaqueCount;
    }
    CollectLights(eye);
}

void DrawList::CollectLights(const Vector3& eye) {
    _lights.clear();
    _localLights.clear();
    for (const Light* light : Light::AllEnabled()) {
        if (light->Intensity() <= 0.0f) continue;
        if (light->Type() == LightType::Directional) {
            if (_lights.size() < MAX_DIRECTIONAL_LIGHTS) _lights.push_back(light);
        } else {
            const Vector3 offset = light->GetTransform().Position() - eye;
            _localLights.emplace_back(glm::dot(offset, offset), light);
        }
    }
    _directionalCount = _lights.size();
    // Squared distances rank the same as true ones and spare a root. Only the nearest `keep`
    // lights need to be in order, so the rest of the vector is left unsorted.
    const size_t keep = std::min(_localLights.size(), MAX_LOCAL_LIGHTS);
    std::partial_sort(_localLights.begin(), _localLights.begin() + keep, _localLights.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keep; ++i) _lights.push_back(_localLights[i].second);
}

}  // namespace engine
