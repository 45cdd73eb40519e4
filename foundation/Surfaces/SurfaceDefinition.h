#pragma once

#include <string>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Physics/PhysicsMaterial.h"
#include "foundation/Audio/AdvancedAudioData.h"
#include "foundation/Definitions/DataDefinition.h"
#include "foundation/Surfaces/SurfaceEffect.h"
#include "foundation/Surfaces/SurfaceEffectType.h"

// What a kind of ground or material is like to touch: the physics materials it covers, how it changes
// walking, and the sound, particles and decal of each kind of contact. Assets live under "Surfaces/";
// their name is the asset's name without "Surface_".
class SurfaceDefinition final : public DataDefinition<SurfaceDefinition> {
public:
    // The sound, particle effect and decal of one kind of contact; each may be missing.
    class EffectPair {
    public:
        // A resource path to a template names the SurfaceEffect on the template's root.
        void ReadFields(const nlohmann::json& json, engine::ReadContext& context);
        void WriteFields(nlohmann::json& json, engine::WriteContext& context) const;
        void CopyFieldsFrom(const EffectPair& other, engine::CopyContext& context);

        AdvancedAudioData AudioData;
        // A template's SurfaceEffect, by the template's resource path; none plays no particles.
        engine::Ref<SurfaceEffect> VisualEffect;
        // The same for a mark left on the surface.
        engine::Ref<SurfaceEffect> DecalEffect;
    };

    CAMPER_FIELDS(SurfaceDefinition, DataDefinition<SurfaceDefinition>, Materials, VelocityModifier,
                  SurfaceFriction, ImpactEffect, SoftFootstepEffect, HardFootstepEffect, FallImpactEffect,
                  BulletEffect, HitEffect, CutEffect, StabEffect)

public:
    const std::string& Name() const override;
    // The name follows the asset; it cannot be set apart from it.
    void SetName(std::string) override {}

    // The pair of that kind; throws std::out_of_range ("effectType") for a value outside the eight.
    const EffectPair& GetEffectPairOfType(SurfaceEffectType effectType) const;

    // Physics materials of this surface, by resource path; a material belongs to one surface only.
    std::vector<engine::Ref<engine::PhysicsMaterial>> Materials;
    // Multiplies walking speed on this surface; 1 leaves it as it is, 0.5 wades through mud.
    float VelocityModifier = 1.0f;
    // Multiplies acceleration and deceleration on this surface; below 1 feels like ice.
    float SurfaceFriction = 1.0f;
    EffectPair ImpactEffect;
    EffectPair SoftFootstepEffect;
    EffectPair HardFootstepEffect;
    EffectPair FallImpactEffect;
    EffectPair BulletEffect;
    EffectPair HitEffect;
    EffectPair CutEffect;
    EffectPair StabEffect;

private:
    mutable std::string _surfaceName;
};
