/*
 * Opens the game's window and owns its SDL window and OpenGL context until destruction. Open
 * starts SDL's video subsystem if needed, requests the context's attributes, then creates the
 * window and the context; a failed step leaves its reason in the error string and returns null. A
 * file-wide flag turns away a second Open until the destructor clears it. The destructor leaves
 * the video subsystem running.
 */
#include "engine/Platform/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace engine {

namespace {
bool s_windowOpen = false;

bool InitVideo(std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}
}  // namespace

bool Window::DisplayAvailable() {
    // Worked out on the first call and kept, so a display that comes or goes later does not change
    // the answer. Once InitVideo succeeds here, video stays started whatever the answer is.
    static const bool available = [] {
        // Without a display server to name there is nothing to ask, and asking makes SDL's probes print
        // their complaints to the terminal of a headless run.
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
        std::string error;
        if (!InitVideo(error)) return false;
        // SDL falls back to its off-screen driver where no display server answers: that is no display
        // a player can see.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy") return false;
        return SDL_GetNumVideoDisplays() > 0;
    }();
    return available;
}

std::unique_ptr<Window> Window::Open(const Settings& settings, std::string& error) {
    if (s_windowOpen) {
        error = "a window is already open";
        return nullptr;
    }
    if (!InitVideo(error)) return nullptr;
    // SDL reads these attributes while creating the window and its context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.width, settings.height, flags);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        // No Window object owns the SDL window yet, so no destructor would free it on this path.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // The constructor is private, out of std::make_unique's reach.
    std::unique_ptr<Window> result(new Window());
    result->_window = window;
    result->_context = context;
    s_windowOpen = true;
    return result;
}

Window::~Window() {
    // The context goes first, while the window it was made for still exists.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    s_windowOpen = false;
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &w, &h);
    return h;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(static_cast<SDL_Window*>(_window), title.c_str()); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window)); }

void Window::SetSwapInterval(int interval) {
    // Only a refused negative interval is retried, as plain v-sync; a refused 0 or 1 is not
    // reported to the caller.
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval < 0) SDL_GL_SetSwapInterval(1);
}

}  // namespace engine
