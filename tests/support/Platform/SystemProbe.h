#pragma once

namespace testing_support {

// What the window system itself holds, for tests above the engine that cannot include SDL: the state a
// run must hand back to the desktop, and the events only the system sends.
struct SystemProbe {
    static bool PointerRelative();
    static bool CursorShown();
    // Queues the system's quit request, as closing the window or a session logout does.
    static void PushQuit();
};

}  // namespace testing_support
