/*
 * Finds which surface a mesh collider has at the place touched. A ray hit gives a triangle, the
 * collider gives that triangle's sub-mesh, and the sub-mesh number indexes the surface list. A
 * collision carries no triangle here, so it is first turned into a ray hit and then takes the same
 * path.
 */
#include "foundation/Surfaces/MeshRendererSurfaceIdentity.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Math/Ray.h"

CAMPER_REGISTER_TYPE(MeshRendererSurfaceIdentity)

int MeshRendererSurfaceIdentity::SubMeshIndex(const std::vector<int>& triangles,
                                              const std::vector<std::vector<int>>& subMeshes, int triangle) {
    const size_t first = static_cast<size_t>(triangle) * 3;
    // Triangle 2 reads entries 6 to 8, so the list needs at least nine.
    if (triangle < 0 || first + 2 >= triangles.size()) return -1;
    const int a = triangles[first], b = triangles[first + 1], c = triangles[first + 2];
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        const std::vector<int>& list = subMeshes[s];
        for (size_t i = 0; i + 2 < list.size(); i += 3)
            if (list[i] == a && list[i + 1] == b && list[i + 2] == c) return static_cast<int>(s);
    }
    return -1;
}

SurfaceDefinition* MeshRendererSurfaceIdentity::SurfaceAt(int index) const {
    // Also catches the collider's -1 and a list shorter than the number of sub-meshes.
    if (index < 0 || static_cast<size_t>(index) >= _materialSurfaceData.size()) return nullptr;
    return _materialSurfaceData[static_cast<size_t>(index)].Def();
}

SurfaceDefinition* MeshRendererSurfaceIdentity::GetSurfaceFromHit(const engine::MeshCollider& collider,
                                                                  const engine::RaycastHit& hit) const {
    // A hull has no triangles of the mesh, and an empty mesh none to look up.
    if (collider.Convex() || collider.Triangles().empty()) return SurfaceAt(0);
    // The collider knows each triangle's sub-mesh, worked out once; -1 (no surface) for one outside it.
    return SurfaceAt(collider.SubMeshOfTriangle(hit.triangleIndex));
}

SurfaceDefinition* MeshRendererSurfaceIdentity::GetSurfaceFromCollision(
    const engine::MeshCollider& collider, const engine::Collision& collision) const {
    if (collision.contacts.empty()) return nullptr;
    const engine::ContactPoint& contact = collision.contacts.front();
    const float length = glm::length(contact.normal);
    const engine::Vector3 normal = length < 0.00001f ? engine::Vector3(0.0f) : contact.normal / length;
    // Starts 0.05 outside along the normal and runs 0.1 back, so it reaches 0.05 past the contact.
    // This relies on the normal pointing away from this collider.
    const engine::Ray ray(contact.point + normal * CONTACT_RAY_OFFSET, -normal);
    engine::RaycastHit hit;
    if (!collider.Raycast(ray, hit, CONTACT_RAY_LENGTH)) return nullptr;
    return GetSurfaceFromHit(collider, hit);
}

CAMPER_DEFINE_FIELDS(MeshRendererSurfaceIdentity)
