#pragma once

#include <span>

#include "character/Character/ISceneBehaviour.h"
#include "engine/Core/Event.h"
#include "survival/Building/BuildRequirement.h"

class BuildingPiece;
class BuildMaterialDefinition;

// The materials a placed piece still needs, and the unit-by-unit way of adding them.
class IConstructable : public virtual ISceneBehaviour {
public:
    virtual BuildingPiece* GetBuildingPiece() const = 0;
    virtual bool IsConstructed() const = 0;
    // Raised once, when the last unit completes the construction.
    engine::Event<> Constructed;
    virtual std::span<const BuildRequirement> GetBuildRequirements() const = 0;
    // One unit; false when it is refused.
    virtual bool TryAddMaterial(const BuildMaterialDefinition* material) = 0;
};
