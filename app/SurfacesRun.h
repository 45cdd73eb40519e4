#pragma once

#include "app/Sample/SampleReport.h"

namespace engine {
class Runtime;
}  // namespace engine

// The surfaces scene: a painted field with a ledge, a landing deck of planks and steel, and a box.
inline constexpr const char* SURFACES_SCENE = "Surfaces";

// Loads the surfaces scene and has the player walk from grass onto gravel, run, jump down from the ledge
// onto the deck; then drops the steel box beside it and asks for three rewarded videos. Reports each
// footstep's surface, effect and volume, the landing, the speed factor as it changes, the box's clatter,
// the device class and each video's outcome. `maxFrames` below 0 plays the whole walk. Returns false when
// the scene has no player with footsteps.
bool PlaySurfaces(engine::Runtime& runtime, SampleReport& report, int maxFrames);
