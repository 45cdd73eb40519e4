#pragma once

#include <cstdint>

// Where a wieldable action's input is: the press, every frame it is held, the release.
enum class WieldableInputPhase : int32_t { Start = 0, Hold = 1, End = 2 };
