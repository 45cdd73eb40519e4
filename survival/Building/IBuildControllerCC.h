#pragma once

#include "character/Character/ICharacterComponent.h"
#include "engine/Core/Event.h"

class BuildingPiece;

// The character part that carries a building piece preview in front of the player and places it.
class IBuildControllerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IBuildControllerCC)

public:
    // The preview; null while not building.
    virtual BuildingPiece* GetBuildingPiece() const = 0;
    // An extra turn of free previews.
    virtual float RotationOffset() const = 0;
    virtual void SetRotationOffset(float offset) = 0;
    engine::Event<> BuildingStarted;
    engine::Event<> BuildingStopped;
    // Raised with the new preview (null included) at every write, also an unchanged one.
    engine::Event<BuildingPiece*> BuildingPieceChanged;
    // Raised after a placement with the preview as it then stands: the next one, or null.
    engine::Event<BuildingPiece*> ObjectPlaced;
    // A preview starts building or swaps the preview; null ends building.
    virtual void SetBuildingPiece(BuildingPiece* buildingPiece) = 0;
    virtual bool TryPlaceBuildingPiece() = 0;
};
