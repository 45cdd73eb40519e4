#pragma once

#include <cstdint>

namespace engine {

// The real-time frame loop's clock, on SDL's performance counter: seconds since it started (for
// Clock::realClock), each frame's length capped like the runtime caps game time, and the wait that keeps
// to a target frame rate.
class FrameTimer {
public:
    FrameTimer();

    double Now() const;
    // The time since the previous call (the first: since the timer started), at most `maximumSeconds`.
    float NextFrame(float maximumSeconds);
    // Sleeps until the frame's deadline at `framesPerSecond`; 0 or less: no cap, it returns at once. A
    // frame that ran late moves the deadlines on rather than letting the next frames rush to catch up.
    void WaitForFrameRate(int framesPerSecond);

private:
    uint64_t _start = 0;
    double _frequency = 1.0;
    double _lastFrame = 0.0;
    double _deadline = -1.0;
};

}  // namespace engine
