#pragma once

#include "app/Sample/SampleReport.h"

namespace engine {
class Runtime;
}

// On the movement course again, the player's body: running until stamina gives out and back, the
// field of view running and in the air, crouching under the tunnel's low ceiling (where standing up
// is blocked), leaning at the wall (refused while running, halfway where the wall is close), walking
// off the lookout into a hard landing, and a pine falling beside the player. Reports stamina and what
// it blocks, the field of view, the camera height, the lean with its free share, the landing's
// damage and every shake the head takes on as it comes. Returns false when the player lacks a part
// of it.
bool PlayBody(engine::Runtime& runtime, SampleReport& report);
