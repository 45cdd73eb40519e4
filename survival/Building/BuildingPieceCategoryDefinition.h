#pragma once

#include "foundation/Definitions/GroupDefinition.h"

class BuildingPieceDefinition;

// A kind of building piece (floors, walls, roofs), in "BuildingPieceCategories". Sockets say which
// categories they take and which are already taken at their place.
class BuildingPieceCategoryDefinition final
    : public GroupDefinition<BuildingPieceCategoryDefinition, BuildingPieceDefinition> {};
