#pragma once

#include "engine/Rendering/DisplaySettings.h"

namespace engine {

class Window;

// Applies the display settings to the window: its size and one of the four screen modes, v-sync as
// the swap interval, and keeping the screen awake as the screen saver turned off. The frame-rate cap is
// the frame loop's (FrameTimer).
class WindowDisplayBackend final : public IDisplayBackend {
public:
    explicit WindowDisplayBackend(Window& window) : _window(window) {}

    // Tells DisplaySettings what the window's display offers: its desktop mode and every mode it lists.
    static void ReportDisplay(Window& window);

    void Apply(const DisplayState& state) override;
    // Quality is the renderer's to read; the window has nothing to change for it.
    void ApplyQualityLevel(int, bool) override {}

private:
    Window& _window;
};

}  // namespace engine
