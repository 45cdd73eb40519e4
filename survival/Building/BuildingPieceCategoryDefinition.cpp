/*
 * Registers the category type and defines the fields of its group base, which ties categories to
 * building piece definitions.
 */
#include "survival/Building/BuildingPieceCategoryDefinition.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "survival/Building/BuildingPiece.h"
#include "survival/Building/BuildingPieceDefinition.h"

CAMPER_REGISTER_TYPE(BuildingPieceCategoryDefinition)

CAMPER_DEFINE_FIELDS(GroupDefinition<BuildingPieceCategoryDefinition, BuildingPieceDefinition>)
