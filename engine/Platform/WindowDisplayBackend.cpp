/*
 * Reports what the window's display offers to DisplaySettings, and puts a chosen display state on
 * the window. ReportDisplay gathers the desktop mode and the distinct listed modes; Apply sets the
 * screen mode first, then the swap interval and the screen saver. Failing to read the desktop mode
 * or to enter full screen is logged as a warning, and Apply carries on past it.
 */
#include "engine/Platform/WindowDisplayBackend.h"

#include <SDL.h>

#include <algorithm>

#include <fmt/format.h>

#include "engine/Core/Log.h"
#include "engine/Platform/Window.h"

namespace engine {
namespace {

int DisplayOf(SDL_Window* window) {
    const int index = SDL_GetWindowDisplayIndex(window);
    // SDL gives a negative index on failure; display 0 stands in, so callers can use the result
    // without checking it.
    return index < 0 ? 0 : index;
}

void Warn(const char* what) {
    Log::Warning(fmt::format("The window could not {}: {}", what, SDL_GetError()));
}

}  // namespace

void WindowDisplayBackend::ReportDisplay(Window& window) {
    const int display = DisplayOf(static_cast<SDL_Window*>(window.NativeHandle()));
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(display, &desktop) != 0) {
        Warn("read the display's mode");
        return;
    }
    std::vector<Resolution> modes;
    // A failure gives a negative count, so the loop is skipped and the desktop mode is reported
    // with an empty list.
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
        const Resolution r{mode.w, mode.h, mode.refresh_rate};
        // SDL lists a size once per pixel format.
        if (std::find(modes.begin(), modes.end(), r) == modes.end()) modes.push_back(r);
    }
    DisplaySettings::SetDisplay({desktop.w, desktop.h, desktop.refresh_rate}, std::move(modes));
}

void WindowDisplayBackend::Apply(const DisplayState& state) {
    auto* window = static_cast<SDL_Window*>(_window.NativeHandle());
    switch (state.mode) {
        case FullScreenMode::ExclusiveFullScreen: {
            // Refresh rate and pixel format stay zero, which leaves SDL to choose them; only the
            // size is asked for.
            SDL_DisplayMode wanted{};
            wanted.w = state.width;
            wanted.h = state.height;
            SDL_DisplayMode closest{};
            // The mode is set before the switch because SDL uses it for exclusive full screen. If
            // no mode fits, the window still tries to go full screen.
            if (!SDL_GetClosestDisplayMode(DisplayOf(window), &wanted, &closest) ||
                SDL_SetWindowDisplayMode(window, &closest) != 0)
                Warn("take the display mode");
            if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) Warn("go full screen");
            break;
        }
        case FullScreenMode::FullScreenWindow:
            if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) Warn("fill the screen");
            break;
        case FullScreenMode::MaximizedWindow:
            SDL_SetWindowFullscreen(window, 0);
            SDL_MaximizeWindow(window);
            break;
        case FullScreenMode::Windowed:
            // Full screen and maximizing are undone before the size is set, so that it applies to
            // an ordinary window.
            SDL_SetWindowFullscreen(window, 0);
            SDL_RestoreWindow(window);
            SDL_SetWindowSize(window, state.width, state.height);
            break;
    }
    _window.SetSwapInterval(state.vSyncCount);
    if (state.keepScreenAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace engine
