#pragma once

#include <cstdint>

// Which way the body leans (peeking around a corner).
enum class BodyLeanState : int32_t { Center = 0, Left = -1, Right = 1 };
