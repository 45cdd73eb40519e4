#pragma once

#include "engine/Core/Event.h"

namespace engine {

// What the machine has, in the units the game decides by. A 0 is "not known".
struct DeviceValues {
    int processorCount = 0;
    // MB
    int systemMemorySize = 0;
    // MB
    int graphicsMemorySize = 0;
};

// The device's processor cores, memory and graphics memory, and the system's low-memory warning.
//
// Each value is, first found: a test's override; the environment variable CAMPER_PROCESSOR_COUNT,
// CAMPER_SYSTEM_MEMORY_MB or CAMPER_GRAPHICS_MEMORY_MB; the setting's override; what the machine
// reports (graphics memory only once the window renderer has asked the driver); the setting's
// fallback. So a headless run, which has no driver to ask, takes the setting's graphics memory instead
// of a 0. Main thread only; the state belongs to the runtime.
class DeviceInfo {
public:
    static int ProcessorCount();
    static int SystemMemorySize();
    static int GraphicsMemorySize();
    static DeviceValues Current();

    // The game's setting: values in `overrides` that are above 0 replace the machine's; those in
    // `fallbacks` stand in for a value the machine cannot tell.
    static void SetSettings(const DeviceValues& overrides, const DeviceValues& fallbacks);
    // The window renderer's report of the driver's dedicated memory, in MB; 0 or less for none.
    static void SetGraphicsMemoryFromDriver(int megabytes);
    // For tests: values above 0 win over everything else; an empty set clears them.
    static void SetTestOverrides(const DeviceValues& values);

    // The system's warning that the game should give memory back. The window front end forwards the
    // platform's; tests raise it.
    static Event<>& LowMemory();
    static void RaiseLowMemory();

    // A count given in the environment: a whole number from 1 to 1,048,576 (a terabyte in MB), else 0.
    static int ParseCount(const char* text);
};

}  // namespace engine
