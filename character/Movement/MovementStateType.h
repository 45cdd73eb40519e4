/*
 * Numbers the movement states; per-type arrays use the values as indexes.
 */
#pragma once

#include <cstdint>

enum class MovementStateType : int32_t { None = 0, Idle = 1, Walk = 2, Run = 3, Slide = 4, Crouch = 5, Jump = 6, Airborne = 7 };
