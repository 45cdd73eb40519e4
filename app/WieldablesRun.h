#pragma once

#include "app/Sample/SampleReport.h"

namespace engine {
class Runtime;
}

// In the camp: the player picks the hatchet by the woodpile up into the hotbar, which selects it and
// puts it in the hands; picks up the sledgehammer, which takes the hands in turn and slows the player;
// selects the hatchet's slot again and drops the hatchet. Reports the controller's events, each
// wieldable's state, the hotbar's selection and the character's speed factor along the way. Returns
// false when the camp lacks the player's hands, the hotbar or the two pickups.
bool PlayWieldables(engine::Runtime& runtime, SampleReport& report);
