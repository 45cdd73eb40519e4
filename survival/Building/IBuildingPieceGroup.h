#pragma once

#include <vector>

#include "character/Character/ISceneBehaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Bounds.h"

class BuildingPiece;

// A structure: pieces joined by their sockets, kept together as one object.
class IBuildingPieceGroup : public virtual ISceneBehaviour {
public:
    // In the order they joined.
    virtual const std::vector<engine::Ref<BuildingPiece>>& BuildingPieces() const = 0;
    virtual void AddBuildingPiece(BuildingPiece& piece) = 0;
    virtual void RemoveBuildingPiece(BuildingPiece& piece) = 0;
    virtual void Clear() = 0;
    // The union of the pieces' world bounds.
    virtual engine::Bounds GetWorldBounds() const = 0;
};
