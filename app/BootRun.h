#pragma once

#include "app/Sample/SampleReport.h"

namespace engine {
class Runtime;
}

// The boot scene: the outside services come up, the player signs in, the cloud copy and the player
// state are prepared, and the scene loader carries the player to the first map.
inline constexpr const char* BOOT_SCENE = "Boot";

// Opens the boot scene and plays until the first map is open and its loading screen has gone,
// reporting each step of the boot as it happens, the loader's quotes and its design event, and then the
// credits and sums of the map's payment and of the sample quest's reward. Returns false when the boot
// stops or the map never opens.
bool PlayBoot(engine::Runtime& runtime, SampleReport& report);
