#pragma once

#include "app/Sample/SampleReport.h"

namespace engine {
class Runtime;
}  // namespace engine

// The building clearing, where the headless run has the player build a floor and a wall.
inline constexpr const char* BUILDING_SCENE = "Building";

// Loads the clearing and hands the player's build controller a floor preview, as the survival book's
// building page does. The player places the floor and a wall on its socket, ends building with Escape,
// adds materials with the use key until both are finished, places a crate freely, saves the slot and
// loads it again. Reports each placement, the pieces' states, the progress per unit and the structure
// after the reload. Returns false when the clearing has no player with the building parts.
bool PlayBuilding(engine::Runtime& runtime, SampleReport& report);
