#pragma once

#include <cstdint>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "foundation/Managers/Manager.h"
#include "foundation/Utilities/EffectPairSO.h"
#include "foundation/Utilities/MaterialEffectSO.h"

#include "engine/Content/Template.h"

// The building settings: what free pieces stand on, what previews may not overlap, the tints of
// previews and frames, the group made for a structure's first piece and the effect of a finished
// structure.
class BuildingManager final : public Manager<BuildingManager> {
    CAMPER_FIELDS(BuildingManager, Manager<BuildingManager>, _defaultGroupMoldpiece, _freePlacementMask,
                  _overlapCheckMask, _placementAllowedMaterial, _placementDeniedMaterialEffect,
                  _fullBuildEffect)

public:
    static void Init();

    engine::Template* DefaultGroupMoldpiece() const { return _defaultGroupMoldpiece.Get(); }
    void SetDefaultGroupMoldpiece(engine::Template* group) { _defaultGroupMoldpiece = group; }
    uint32_t FreePlacementMask() const { return _freePlacementMask; }
    uint32_t OverlapCheckMask() const { return _overlapCheckMask; }
    MaterialEffectSO* PlacementAllowedMaterialEffect() const { return _placementAllowedMaterial.Get(); }
    void SetPlacementAllowedMaterialEffect(MaterialEffectSO* effect) { _placementAllowedMaterial = effect; }
    MaterialEffectSO* PlacementDeniedMaterialEffect() const { return _placementDeniedMaterialEffect.Get(); }
    void SetPlacementDeniedMaterialEffect(MaterialEffectSO* effect) {
        _placementDeniedMaterialEffect = effect;
    }
    EffectPairSO* FullBuildEffect() const { return _fullBuildEffect.Get(); }
    void SetFullBuildEffect(EffectPairSO* effect) { _fullBuildEffect = effect; }

private:
    // The group template made for a structure's first piece, by resource path; without one a plain
    // group stands in, which slots cannot make again.
    engine::Ref<engine::Template> _defaultGroupMoldpiece;
    // Layers a free preview can stand on; default, terrain and static world (0, 6, 8).
    uint32_t _freePlacementMask = 0x141u;
    // Layers a preview may not overlap; static world, vehicles, items and building pieces (7, 8, 10, 16).
    uint32_t _overlapCheckMask = 0x10580u;
    // The tint of allowed previews and of frames; none leaves them untinted.
    engine::Ref<MaterialEffectSO> _placementAllowedMaterial;
    engine::Ref<MaterialEffectSO> _placementDeniedMaterialEffect;
    // Played where the last piece of a structure is finished; none plays nothing.
    engine::Ref<EffectPairSO> _fullBuildEffect;
};
