/*
 * Expands the field definitions for the non-template base of every kind.
 */
#include "foundation/Definitions/DataDefinition.h"

#include "engine/Content/Serialization.h"

CAMPER_DEFINE_FIELDS(DataDefinition<>)
