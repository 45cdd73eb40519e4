#include "app/Sample/SampleDefinitions.h"

CAMPER_REGISTER_TYPE(sample::SampleItemDefinition)
CAMPER_REGISTER_TYPE(sample::SampleCategoryDefinition)
