/*
 * Registers the item and category types and defines the fields of the item and of both classes'
 * group bases.
 */
#include "app/Sample/SampleDefinitions.h"

#include "engine/Content/Serialization.h"

CAMPER_REGISTER_TYPE(sample::SampleItemDefinition)
CAMPER_REGISTER_TYPE(sample::SampleCategoryDefinition)

CAMPER_DEFINE_FIELDS(sample::SampleItemDefinition)
CAMPER_DEFINE_FIELDS(GroupMemberDefinition<sample::SampleItemDefinition, sample::SampleCategoryDefinition>)
CAMPER_DEFINE_FIELDS(GroupDefinition<sample::SampleCategoryDefinition, sample::SampleItemDefinition>)
