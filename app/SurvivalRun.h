#pragma once

#include "app/Sample/SampleReport.h"

namespace engine {
class Runtime;
}

// In the camp, after the pickup: the player walks while hunger and thirst fall, eats and drinks from the
// backpack, empties the storage box, crafts a hatchet at the bench, has it repaired at the repair bench
// once worn and equips it. The item, crafting and repair screens come later; this act makes the calls
// they will make, and reports the vitals, the overlay's progress, the messages and the inventory.
// Returns false when the camp lacks the player's parts or a station.
bool PlaySurvival(engine::Runtime& runtime, SampleReport& report);
