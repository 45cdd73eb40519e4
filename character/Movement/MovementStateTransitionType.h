#pragma once

#include <cstdint>

// Which side of a transition a listener hears.
enum class MovementStateTransitionType : int32_t { Enter = 0, Exit = 1, Both = 2 };
