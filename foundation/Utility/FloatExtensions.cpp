/*
 * Draws a random number in a range scaled from its input: value 10 with persc 0.2 gives 2 to 12.
 */
#include "foundation/Utility/FloatExtensions.h"

#include "engine/Math/Random.h"

float FloatExtensions::Wave(float value, float persc) { return engine::Random::Range(value * persc, value * (1.0f + persc)); }
