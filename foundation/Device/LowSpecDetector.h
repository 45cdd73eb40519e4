#pragma once

#include "engine/Services/DeviceInfo.h"

// Whether this device is low-spec, decided once per run from what the device reports: fewer than 5
// cores, less than 4000 MB of memory or less than 800 MB of graphics memory. The answer stays for the
// run, whatever the device reports later.
class LowSpecDetector {
public:
    static constexpr int MIN_PROCESSOR_COUNT = 5;
    static constexpr int MIN_SYSTEM_MEMORY = 4000;
    static constexpr int MIN_GRAPHICS_MEMORY = 800;

    // Decides on the first read.
    static bool IsLowSpec();
    // Decides (with the device settings, when there are any) unless the run has its answer already.
    static void Detect();
    static bool IsInitialized();
    static bool IsLowSpec(const engine::DeviceValues& device);
};
