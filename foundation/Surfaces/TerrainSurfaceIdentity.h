#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Physics/TerrainCollider.h"
#include "engine/Physics/TerrainLayer.h"
#include "foundation/Definitions/DataIdReference.h"
#include "foundation/Surfaces/SurfaceDefinition.h"
#include "foundation/Surfaces/SurfaceIdentity.h"

// The surface of a terrain at a point: that of the layer heaviest in the alphamap cell under it.
class TerrainSurfaceIdentity final : public SurfaceIdentityOf<engine::TerrainCollider> {
    CAMPER_FIELDS(TerrainSurfaceIdentity, SurfaceIdentityOf<engine::TerrainCollider>, _layerSurfaceData)

public:
    struct LayerSurfacePair {
        CAMPER_RECORD(LayerSurfacePair, Layer, Surface)

        engine::Ref<engine::TerrainLayer> Layer;
        DataIdReference<SurfaceDefinition> Surface;
    };

    using SurfaceIdentityOf<engine::TerrainCollider>::GetSurfaceFromHit;
    using SurfaceIdentityOf<engine::TerrainCollider>::GetSurfaceFromCollision;

    const std::vector<LayerSurfacePair>& LayerSurfaceData() const { return _layerSurfaceData; }
    void SetLayerSurfaceData(std::vector<LayerSurfacePair> data) { _layerSurfaceData = std::move(data); }

    // The surface at a world point over the collider's terrain; none off its data or for an unlisted layer.
    SurfaceDefinition* SurfaceAt(const engine::TerrainCollider& collider, const engine::Vector3& point) const;

protected:
    SurfaceDefinition* GetSurfaceFromHit(const engine::TerrainCollider& collider,
                                         const engine::RaycastHit& hit) const override;
    SurfaceDefinition* GetSurfaceFromCollision(const engine::TerrainCollider& collider,
                                               const engine::Collision& collision) const override;

private:
    // One surface per painted layer; a layer not listed has none.
    std::vector<LayerSurfacePair> _layerSurfaceData;
};
