/*
 * Draws each change at random from its range, so a caller that tests a value and then applies it
 * must keep the one draw.
 */
#include "survival/Inventory/VitalsData.h"

#include "engine/Content/Serialization.h"
#include "foundation/Utilities/MathExtensions.h"

CAMPER_REGISTER_TYPE(VitalsData)

float VitalsData::HealthChange() const { return MathExtensions::GetRandomFromRange(_healthChange); }
float VitalsData::HungerChange() const { return MathExtensions::GetRandomFromRange(_hungerChange); }
float VitalsData::ThirstChange() const { return MathExtensions::GetRandomFromRange(_thirstChange); }

CAMPER_DEFINE_FIELDS(VitalsData)
