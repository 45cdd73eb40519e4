#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Physics/MeshCollider.h"
#include "foundation/Definitions/DataIdReference.h"
#include "foundation/Surfaces/SurfaceDefinition.h"
#include "foundation/Surfaces/SurfaceIdentity.h"

// The surface of each sub-mesh of a mesh collider, found from the triangle a ray hit.
class MeshRendererSurfaceIdentity final : public SurfaceIdentityOf<engine::MeshCollider> {
    CAMPER_FIELDS(MeshRendererSurfaceIdentity, SurfaceIdentityOf<engine::MeshCollider>, _materialSurfaceData)

public:
    using SurfaceIdentityOf<engine::MeshCollider>::GetSurfaceFromHit;
    using SurfaceIdentityOf<engine::MeshCollider>::GetSurfaceFromCollision;

    const std::vector<DataIdReference<SurfaceDefinition>>& MaterialSurfaceData() const {
        return _materialSurfaceData;
    }
    void SetMaterialSurfaceData(std::vector<DataIdReference<SurfaceDefinition>> data) {
        _materialSurfaceData = std::move(data);
    }

    // The first sub-mesh whose triangle list holds triangle `triangle` of `triangles` (the same three
    // indices in the same order); -1 for none or a triangle outside the list.
    static int SubMeshIndex(const std::vector<int>& triangles, const std::vector<std::vector<int>>& subMeshes,
                            int triangle);

    // From the first contact, a short ray back into the collider finds the triangle touched.
    static constexpr float CONTACT_RAY_OFFSET = 0.05f;
    static constexpr float CONTACT_RAY_LENGTH = 0.1f;

protected:
    SurfaceDefinition* GetSurfaceFromHit(const engine::MeshCollider& collider,
                                         const engine::RaycastHit& hit) const override;
    SurfaceDefinition* GetSurfaceFromCollision(const engine::MeshCollider& collider,
                                               const engine::Collision& collision) const override;

private:
    SurfaceDefinition* SurfaceAt(int index) const;

    // One surface id per sub-mesh, in sub-mesh order; empty until a designer fills it.
    std::vector<DataIdReference<SurfaceDefinition>> _materialSurfaceData;
};
