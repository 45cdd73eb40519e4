#pragma once

#include "app/Sample/SampleReport.h"

namespace engine {
class Runtime;
}  // namespace engine

// The hazards scene, where the world hurts and feeds the player.
inline constexpr const char* HAZARDS_SCENE = "Hazards";

// Loads the hazards scene and plays its walk: the player drops from the ledge, walks through a
// burning fire, rests in a warm spring, passes an exploding canister, lights the campfire, feeds it
// and cooks meat over game minutes with the clock sped up, then eats from a berry bush that comes
// back hours later. Reports health, the fire's ticks, the push, cooking progress, fuel and vitals.
// `maxFrames` below 0 plays the whole walk. Returns false when the scene lacks a part of it.
bool PlayHazards(engine::Runtime& runtime, SampleReport& report, int maxFrames);
