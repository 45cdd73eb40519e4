#pragma once

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Rendering/Material.h"

// A look to put on renderers: one material stacked over theirs (a highlight outline) or put in place of
// all of theirs (a placement preview), and whether they cast shadows meanwhile.
class MaterialEffectSO final : public engine::DataAsset {
    CAMPER_FIELDS(MaterialEffectSO, engine::DataAsset, _effectMode, _material, _castShadows)

public:
    enum class EffectType { StackWithBaseMaterials = 0, ReplaceBaseMaterials = 1 };

    EffectType EffectMode() const { return _effectMode; }
    void SetEffectMode(EffectType mode) { _effectMode = mode; }
    engine::Material* GetMaterial() const { return _material.Get(); }
    void SetMaterial(engine::Material* material) { _material = material; }
    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

private:
    // Stack: the object keeps its look under the effect.
    EffectType _effectMode = EffectType::StackWithBaseMaterials;
    // The effect material, by resource path.
    engine::Ref<engine::Material> _material;
    // On; a preview ghost turns it off so it throws no shadow.
    bool _castShadows = true;
};
