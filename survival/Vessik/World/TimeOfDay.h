#pragma once

#include <cstdint>

// The four parts of a game day, as the clock names them.
enum class TimeOfDay : uint8_t { Morning = 0, Afternoon = 1, Evening = 2, Night = 3 };
