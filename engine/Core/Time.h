#pragma once

#include <cstdint>

namespace engine {

// The runtime's clock as game code reads it. All values are 0 while no runtime exists.
class Time {
public:
    // Scaled frame time; inside a fixed step, the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    // Negative values are taken as 0.
    static void SetTimeScale(float scale);
    // Scaled game time since start; inside a fixed step, the fixed-step time.
    static float GameTime();
    static double GameTimeAsDouble();
    static float UnscaledTime();
    static float FixedTime();
    // Real time since start: the front end's clock, or the summed unscaled frame times headless.
    static float RealtimeSinceStartup();
    static uint64_t FrameCount();
    static float TimeSinceLevelLoad();
    static bool InFixedTimeStep();
    // The longest frame the game time advances by.
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
};

}  // namespace engine
