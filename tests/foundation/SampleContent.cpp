/*
 * Registers the sample types in one source file, so including the header never repeats it.
 */
#include "tests/foundation/SampleContent.h"

CAMPER_REGISTER_TYPE(sample::SampleItemDefinition)
CAMPER_REGISTER_TYPE(sample::SampleCategoryDefinition)
