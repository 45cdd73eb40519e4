#pragma once

#include "app/Sample/SampleReport.h"

namespace engine {
class Runtime;
}

// Map 1, the pine forest: the game mode brings the player, the game manager the player's van.
inline constexpr const char* MAP_SCENE = "PineForest";
// The menu, whose showroom shows the current van.
inline constexpr const char* MENU_SCENE = "Lobby";

// The main road on map 1 (opened unless it already is): waits for the game mode to place the player
// and the game manager to bring the van, closes the welcome panels with Escape, walks the player up to
// the van's door and gets in, drives 0.3 km, brakes and gets out at walking pace, then leaves for the
// menu, where the showroom shows the van, and comes back to find the van where it was parked and the
// player at its door. Reports each step, the enter and exit events, the touch rig's switch, the
// experience the drive earns and the poses saved on leaving. Returns false when a step cannot be done.
bool PlayMainRoad(engine::Runtime& runtime, SampleReport& report);
