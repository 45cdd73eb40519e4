#pragma once

#include "app/Sample/SampleReport.h"

namespace engine {
class InputScript;
class Runtime;
}  // namespace engine

// The camp scene, where the headless run has the player pick something up.
inline constexpr const char* CAMP_SCENE = "Camp";

// Loads the camp, then has the player walk to the nearest pickup, look down at it and use it (or, given
// `script`, play that instead), reporting what comes into view, the messages the world shows, what the
// inventory holds after and the world clock. `maxFrames` below 0 plays the whole walk. Returns false when
// the camp has no player or no pickup to walk to.
bool PlayCamp(engine::Runtime& runtime, SampleReport& report, int maxFrames,
              const engine::InputScript* script = nullptr);
