#pragma once

#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Content/Template.h"
#include "engine/Core/Ref.h"
#include "engine/Physics/PhysicsMaterial.h"
#include "vehicle/Skidmarks/Veltrum_Skidmarks.h"

// How each kind of ground grips and sounds under a wheel. One asset, the resource
// "Veltrum_GroundMaterials", loaded on first use; none when the content has none.
class Veltrum_GroundMaterials final : public engine::DataAsset {
public:
    struct GroundMaterialFrictions {
        CAMPER_RECORD(GroundMaterialFrictions, groundMaterial, forwardStiffness, sidewaysStiffness, slip,
                      damp, volume, groundParticles, groundSound, skidmark)

        engine::Ref<engine::PhysicsMaterial> groundMaterial;
        float forwardStiffness = 1.0f;
        float sidewaysStiffness = 1.0f;
        float slip = 0.25f;
        float damp = 1.0f;
        float volume = 1.0f;
        // The particles a wheel sliding on this ground throws up.
        engine::Ref<engine::Template> groundParticles;
        engine::Ref<engine::AudioClip> groundSound;
        // The scene's marks for wheels sliding on this ground.
        engine::Ref<Veltrum_Skidmarks> skidmark;
    };
    struct SplatmapIndex {
        CAMPER_RECORD(SplatmapIndex, index)
        int index = 0;
    };
    struct TerrainFrictions {
        CAMPER_RECORD(TerrainFrictions, groundMaterial, splatmapIndexes)
        engine::Ref<engine::PhysicsMaterial> groundMaterial;
        std::vector<SplatmapIndex> splatmapIndexes;
    };

    CAMPER_FIELDS(Veltrum_GroundMaterials, engine::DataAsset, frictions, terrainFrictions)

public:
    static constexpr const char* RESOURCE = "Veltrum_GroundMaterials";
    static Veltrum_GroundMaterials* Instance();

    // Gives every entry's particle template the wheel-slide particles it lacks.
    void CheckWheelMoldpiecesForMissingScript();

    std::vector<GroundMaterialFrictions> frictions;
    std::vector<TerrainFrictions> terrainFrictions;
};
