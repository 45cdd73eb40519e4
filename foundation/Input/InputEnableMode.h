#pragma once

#include <cstdint>

// How the input manager switches an input behaviour when the active context changes.
enum class InputEnableMode : uint8_t {
    // Enabled exactly when the active context lists the behaviour's own type.
    BasedOnContext = 0,
    AlwaysEnabled = 1,
    AlwaysDisabled = 2,
    // Left as it is; its owner switches it.
    Manual = 3,
};
