/*
 * Keeps the screen's size, mode, pacing and quality level in one state object that belongs to the
 * current runtime, and passes changes on to the window front end. The screen setters write the
 * state first and then send the whole of it through ApplyScreen; quality travels by a call of its
 * own. SetDisplay and ReportScreenSize carry news the other way and only store it, so a size the
 * window reports is not sent back to it. Without a back end the same calls just update what the
 * getters return.
 */
#include "engine/Rendering/DisplaySettings.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/Core/Runtime.h"

namespace engine {
namespace {

// The display is the mode the monitor runs in, the screen is what the game asks for; they start
// out equal and change independently. Quality level 1 indexes "Medium" in the default names.
struct State {
    Resolution display{1920, 1080, 60};
    std::vector<Resolution> resolutions{{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}};
    DisplayState screen{1920, 1080, FullScreenMode::FullScreenWindow, 1, -1};
    int qualityLevel = 1;
    std::vector<std::string> qualityNames{"Low", "Medium", "High"};
    // The window front end's, which outlives the runtime.
    IDisplayBackend* backend = nullptr;
};

// The current runtime's settings. With no runtime there are none to change: readers get the defaults
// and what is set goes nowhere.
State& S() {
    if (Runtime::TryCurrent()) return Service<State>();
    // One static object, wiped on each call, so a value written through one S() is gone by the
    // next.
    static State scratch;
    scratch = State();
    return scratch;
}

void ApplyScreen() {
    if (S().backend) S().backend->Apply(S().screen);
}

}  // namespace

std::string_view FullScreenModeName(FullScreenMode mode) {
    static constexpr std::array<std::string_view, FULL_SCREEN_MODE_COUNT> NAMES = {
        "ExclusiveFullScreen", "FullScreenWindow", "MaximizedWindow", "Windowed"};
    const auto index = static_cast<int32_t>(mode);
    // An enum can be cast from any integer, so the range is tested before indexing: 4 or -1 gives
    // an empty name, which SetResolution takes as its sign to throw.
    return index >= 0 && index < FULL_SCREEN_MODE_COUNT ? NAMES[static_cast<size_t>(index)]
                                                        : std::string_view();
}

const std::vector<Resolution>& DisplaySettings::Resolutions() {
    return S().resolutions;
}

Resolution DisplaySettings::CurrentResolution() {
    return S().display;
}

int DisplaySettings::Width() {
    return S().screen.width;
}

int DisplaySettings::Height() {
    return S().screen.height;
}

FullScreenMode DisplaySettings::ScreenMode() {
    return S().screen.mode;
}

void DisplaySettings::SetResolution(int width, int height, FullScreenMode mode) {
    if (FullScreenModeName(mode).empty())
        throw std::invalid_argument("DisplaySettings::SetResolution: no such full-screen mode");
    // One unusable side replaces both, which keeps the display's proportions: 800 by 0 on a 1920 x
    // 1080 display gives 1920 by 1080.
    if (width <= 0 || height <= 0) {
        width = S().display.width;
        height = S().display.height;
    }
    S().screen.width = width;
    S().screen.height = height;
    S().screen.mode = mode;
    ApplyScreen();
}

int DisplaySettings::VSyncCount() {
    return S().screen.vSyncCount;
}

void DisplaySettings::SetVSyncCount(int count) {
    S().screen.vSyncCount = std::clamp(count, 0, MAX_VSYNC_COUNT);
    ApplyScreen();
}

int DisplaySettings::TargetFrameRate() {
    return S().screen.targetFrameRate;
}

void DisplaySettings::SetTargetFrameRate(int framesPerSecond) {
    S().screen.targetFrameRate = framesPerSecond;
    ApplyScreen();
}

bool DisplaySettings::KeepScreenAwake() {
    return S().screen.keepScreenAwake;
}

void DisplaySettings::SetKeepScreenAwake(bool keepAwake) {
    S().screen.keepScreenAwake = keepAwake;
    ApplyScreen();
}

int DisplaySettings::QualityLevel() {
    return S().qualityLevel;
}

void DisplaySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    // The names are never empty, since SetQualityNames refuses an empty list, so the upper bound
    // is at least 0. With three names, level 7 becomes 2.
    S().qualityLevel = std::clamp(level, 0, static_cast<int>(S().qualityNames.size()) - 1);
    if (S().backend) S().backend->ApplyQualityLevel(S().qualityLevel, applyExpensiveChanges);
}

const std::vector<std::string>& DisplaySettings::QualityNames() {
    return S().qualityNames;
}

void DisplaySettings::SetDisplay(Resolution current, std::vector<Resolution> supported) {
    if (supported.empty()) supported.push_back(current);
    S().display = current;
    S().resolutions = std::move(supported);
}

void DisplaySettings::ReportScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    S().screen.width = width;
    S().screen.height = height;
}

void DisplaySettings::SetQualityNames(std::vector<std::string> names) {
    if (names.empty())
        throw std::invalid_argument("DisplaySettings::SetQualityNames: there is always one level");
    S().qualityNames = std::move(names);
    // A shorter list can leave the old level past its end: level 2 with two new names becomes 1.
    S().qualityLevel = std::clamp(S().qualityLevel, 0, static_cast<int>(S().qualityNames.size()) - 1);
}

void DisplaySettings::SetBackend(IDisplayBackend* backend) {
    S().backend = backend;
    if (backend) {
        backend->Apply(S().screen);
        backend->ApplyQualityLevel(S().qualityLevel, true);
    }
}

void DisplaySettings::ResetToDefaults() {
    // A fresh State has no back end, so the pointer is carried over the assignment; without that,
    // later setters would stop reaching the window.
    IDisplayBackend* backend = S().backend;
    S() = State();
    S().backend = backend;
}

}  // namespace engine
