#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How the game's screen sits on the display, in the order the settings screen lists them.
enum class FullScreenMode : int32_t {
    ExclusiveFullScreen = 0,
    FullScreenWindow = 1,
    MaximizedWindow = 2,
    Windowed = 3
};
inline constexpr int FULL_SCREEN_MODE_COUNT = 4;

// "ExclusiveFullScreen", "FullScreenWindow", "MaximizedWindow", "Windowed"; empty for no mode.
std::string_view FullScreenModeName(FullScreenMode mode);

struct Resolution {
    int width = 0;
    int height = 0;
    // Hertz; 0 when the platform does not say.
    int refreshRate = 0;

    friend bool operator==(const Resolution&, const Resolution&) = default;
};

// What the window front end applies to the real screen and renderer.
struct DisplayState {
    int width = 0;
    int height = 0;
    FullScreenMode mode = FullScreenMode::FullScreenWindow;
    int vSyncCount = 0;
    int targetFrameRate = -1;
    // The display's screen saver and sleep stay off while set.
    bool keepScreenAwake = false;
};

class IDisplayBackend {
public:
    virtual ~IDisplayBackend() = default;
    virtual void Apply(const DisplayState& state) = 0;
    virtual void ApplyQualityLevel(int level, bool applyExpensiveChanges) = 0;
};

// The screen's resolution and mode, vertical sync, target frame rate and quality level, as the graphics
// options set them. The front end reports what the display offers and applies what is set; headless, the
// values are only kept and reported. They belong to the current runtime; with none, readers get the
// defaults and setters change nothing.
class DisplaySettings {
public:
    static constexpr int MAX_VSYNC_COUNT = 4;

    // What the display offers, in the platform's order.
    static const std::vector<Resolution>& Resolutions();
    // The display's own mode (the desktop's resolution), not the game's screen.
    static Resolution CurrentResolution();
    // The game's screen.
    static int Width();
    static int Height();
    static FullScreenMode ScreenMode();
    // A side of 0 or less means the display's current resolution: the screen never gets a 0 by 0 size.
    // Throws std::invalid_argument for a mode that is none of the four.
    static void SetResolution(int width, int height, FullScreenMode mode);

    // Display refreshes per frame: 0 off, up to MAX_VSYNC_COUNT; other values are clamped.
    static int VSyncCount();
    static void SetVSyncCount(int count);
    // Frames per second; 0 or less means no cap.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // Keeps the display from dimming or sleeping while the game runs; off by default.
    static bool KeepScreenAwake();
    static void SetKeepScreenAwake(bool keepAwake);
    // An index into QualityNames; other values are clamped into it.
    static int QualityLevel();
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& QualityNames();

    // ---- what the platform reports: the front end, and tests ----
    // An empty list offers the current resolution alone.
    static void SetDisplay(Resolution current, std::vector<Resolution> supported);
    // The size the game's screen really has now (a window the player resized), in the pixels it is
    // drawn in; applies nothing to the back end. Sides of 0 or less are ignored.
    static void ReportScreenSize(int width, int height);
    // An empty list is refused (std::invalid_argument): there is always one level.
    static void SetQualityNames(std::vector<std::string> names);
    // Null for none (headless); the current state is applied to a new back end at once.
    static void SetBackend(IDisplayBackend* backend);
    // The headless display: 1920 x 1080 at 60 Hz, filled by a full-screen window, v-sync on, no frame-rate
    // cap, the screen free to sleep, quality levels "Low", "Medium", "High" at "Medium". The back end is
    // kept.
    static void ResetToDefaults();
};

}  // namespace engine
