/*
 * Supplies the field definitions for the clock's save record.
 */
#include "survival/Vessik/World/GameTimeRecord.h"

#include "engine/Content/Serialization.h"

CAMPER_DEFINE_FIELDS(GameTimeRecord)
