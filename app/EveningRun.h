#pragma once

#include "app/Sample/SampleReport.h"

namespace engine {
class Runtime;
}

// The evening scene, where the headless run fells a tree, opens a door, lights a torch and sleeps the
// night.
inline constexpr const char* EVENING_SCENE = "Evening";

// Loads the evening scene late in the afternoon: the player fells a pine, opens and closes the cabin
// door, lights the torch, tries to sleep by day and is refused, waits for the evening and sleeps in
// the bag. Reports the tree's health and logs, the prompts, the clock, the sun and moon and the
// ambience volumes as the hours pass, and the health before and after the sleep. Returns false when
// the scene lacks a part of it.
bool PlayEvening(engine::Runtime& runtime, SampleReport& report);
