/*
 * Registers the quest definition type and its serialized fields with the engine.
 */
#include "game/Quests/QuestDefinition.h"

#include "engine/Content/Serialization.h"

CAMPER_REGISTER_TYPE(QuestDefinition)
CAMPER_DEFINE_FIELDS(QuestDefinition)
