#pragma once

#include <cstdint>

// How a notice to the player is shown.
enum class MessageType : uint8_t { Info = 0, Warning = 1, Error = 2 };
