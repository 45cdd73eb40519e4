#pragma once

#include "app/Sample/SampleReport.h"

namespace engine {
class Runtime;
}

// On the movement course again, the player's body: running until stamina gives out and back, the
// field of view running and in the air, the camera's height crouched, leaning at the wall (refused
// while running, halfway where the wall is close), a hard landing from a drop, and a pine falling
// beside the player. Reports stamina and what it blocks, the field of view, the camera height, the
// lean with its free share, the landing's damage and the head's shake. Returns false when the player
// lacks a part of it.
bool PlayBody(engine::Runtime& runtime, SampleReport& report);
