/*
 * Manages a renderer's material slots, its place in the list of enabled renderers and its box for
 * culling. The slots only refer to materials, while the copies made by Materials() are owned in
 * _instances, which grows but is not emptied when the slots change. Derived renderers supply
 * LocalBounds(), and WorldBounds() carries that box through the object's transform.
 */
#include "engine/Rendering/Renderer.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Core/Transform.h"
#include "engine/Core/EnabledList.h"

namespace engine {

namespace {
using EnabledRenderers = EnabledList<Renderer>;
}  // namespace

Renderer::~Renderer() {
    EnabledRenderers::Remove(*this);
}

const std::vector<Renderer*>& Renderer::AllEnabled() {
    return EnabledRenderers::All();
}

void Renderer::OnEnable() {
    EnabledRenderers::Add(*this);
}

void Renderer::OnDisable() {
    EnabledRenderers::Remove(*this);
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    _sharedMaterials.clear();
    _sharedMaterials.reserve(materials.size());
    for (Material* material : materials) _sharedMaterials.emplace_back(material);
}

Material* Renderer::SharedMaterial() const {
    return _sharedMaterials.empty() ? nullptr : _sharedMaterials.front().Get();
}

void Renderer::SetSharedMaterial(Material* material) {
    if (_sharedMaterials.empty())
        _sharedMaterials.emplace_back(material);
    else
        _sharedMaterials.front() = material;
}

// Looks through the owned copies rather than the slots, so a copy that is currently put aside
// still counts as owned.
bool Renderer::OwnsMaterial(const Material* material) const {
    if (!material) return false;
    return std::any_of(_instances.begin(), _instances.end(),
                       [&](const auto& owned) { return owned.get() == material; });
}

std::vector<Material*> Renderer::Materials() {
    std::vector<Material*> out;
    out.reserve(_sharedMaterials.size());
    for (Ref<Material>& slot : _sharedMaterials) {
        Material* material = slot.Get();
        // A slot that already holds a copy is left alone, so repeated calls return the same
        // pointers. Two slots sharing one material get a copy each, and an empty slot stays in the
        // result as null to keep the indices in step with the sub-meshes.
        if (material && !OwnsMaterial(material)) {
            _instances.push_back(material->Instantiate());
            material = _instances.back().get();
            slot = material;
        }
        out.push_back(material);
    }
    return out;
}

Material* Renderer::GetMaterial() {
    if (_sharedMaterials.empty()) return nullptr;
    // This makes copies for every slot, not just the first.
    return Materials().front();
}

Bounds Renderer::LocalBounds() const {
    return Bounds(Vector3(0.0f), Vector3(1.0f));
}

Bounds Renderer::WorldBounds(const Bounds& local) const {
    // The box around the transformed local box: its centre moved, its half-size spread over the axes by
    // the absolute matrix, which is what the eight corners would give.
    const glm::mat4& toWorld = GetTransform().LocalToWorldMatrix();
    // Turned 45 degrees about y, a half-size of (1, 1, 1) becomes about (1.41, 1, 1.41); with the
    // signs kept, one axis would cancel to 0.
    const glm::mat3 spread(glm::abs(glm::vec3(toWorld[0])), glm::abs(glm::vec3(toWorld[1])),
                           glm::abs(glm::vec3(toWorld[2])));
    Bounds world;
    world.center = Vector3(toWorld * glm::vec4(local.center, 1.0f));
    world.extents = spread * local.extents;
    return world;
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::Renderer)
