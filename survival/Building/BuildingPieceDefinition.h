#pragma once

#include <string>
#include <vector>

#include "engine/Content/ImageAsset.h"
#include "engine/Content/Template.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"
#include "foundation/Definitions/GroupMemberDefinition.h"
#include "foundation/Utilities/EffectPairSO.h"
#include "survival/Building/BuildingPieceCategoryDefinition.h"

class BuildingPiece;

// One piece the player can build, in "BuildingPieces": the template placed for it and the effects of
// placing and finishing it.
class BuildingPieceDefinition final
    : public GroupMemberDefinition<BuildingPieceDefinition, BuildingPieceCategoryDefinition> {
    using Base = GroupMemberDefinition<BuildingPieceDefinition, BuildingPieceCategoryDefinition>;
    CAMPER_FIELDS(BuildingPieceDefinition, Base, _buildingPieceName, _icon, _moldpiece, _description,
                  _placeEffects, _constructEffects)

public:
    const std::string& Name() const override { return _buildingPieceName; }
    void SetName(std::string name) override {
        _buildingPieceName = std::move(name);
        NameChanged();
    }
    std::string Description() const override { return _description; }
    void SetDescription(std::string description) { _description = std::move(description); }
    engine::ImageAsset* Icon() const override { return _icon.Get(); }
    // The piece on the template's root; null without a template or without a piece on it.
    BuildingPiece* Moldpiece() const;
    engine::Template* MoldpieceTemplate() const { return _moldpiece.Get(); }
    void SetMoldpiece(engine::Template* moldpiece) { _moldpiece = moldpiece; }
    // A copy of the template at the template's own placement, with no parent; null without a piece.
    BuildingPiece* InstantiateMoldpiece() const;
    BuildingPiece* InstantiateMoldpiece(const engine::Vector3& position, const engine::Quaternion& rotation,
                                        engine::Transform* parent) const;
    EffectPairSO* PlaceEffects() const { return _placeEffects.Get(); }
    void SetPlaceEffects(EffectPairSO* effects) { _placeEffects = effects; }
    EffectPairSO* ConstructEffects() const { return _constructEffects.Get(); }
    void SetConstructEffects(EffectPairSO* effects) { _constructEffects = effects; }

    // Every definition, in the registry's order, whose template is a piece that snaps into groups;
    // made on first use and kept for the run.
    static const std::vector<BuildingPieceDefinition*>& GroupBuildingPiecesDefinitions();
    // The neighbour of `definition` in that list, wrapping round; a definition not in it counts as the
    // first. Null when the list is empty.
    static BuildingPieceDefinition* GetNextGroupBuildingPiece(const BuildingPieceDefinition* definition,
                                                              bool next);

private:
    std::string _buildingPieceName;
    // Shown in the building pages; none until a designer picks one.
    engine::Ref<engine::ImageAsset> _icon;
    // The template placed for this piece, by resource path.
    engine::Ref<engine::Template> _moldpiece;
    std::string _description;
    // Played where a frame is placed; none plays nothing.
    engine::Ref<EffectPairSO> _placeEffects;
    // Played where the piece is finished; none plays nothing.
    engine::Ref<EffectPairSO> _constructEffects;
};
