#pragma once

#include "survival/Building/IConstructable.h"

// The constructable of a piece that needs no materials: complete from the start, refusing every
// material. It is part of its piece, whose object, transform and enabled flag it answers with.
class NullConstructable final : public IConstructable {
public:
    explicit NullConstructable(BuildingPiece& piece) : _buildingPiece(&piece) {}

    engine::Behaviour& AsBehaviour() override;
    const engine::Behaviour& AsBehaviour() const override;
    BuildingPiece* GetBuildingPiece() const override { return _buildingPiece; }
    bool IsConstructed() const override { return true; }
    std::span<const BuildRequirement> GetBuildRequirements() const override { return {}; }
    bool TryAddMaterial(const BuildMaterialDefinition*) override { return false; }

private:
    // The piece owns this stand-in.
    BuildingPiece* _buildingPiece;
};
