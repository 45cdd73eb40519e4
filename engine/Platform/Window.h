#pragma once

#include <memory>
#include <string>

namespace engine {

// The game's one window with its OpenGL 3.3 core context, made current on the calling thread. The
// window front end shows it; renderer tests and the screenshot tool open it hidden. Only one exists at
// a time.
class Window {
public:
    struct Settings {
        std::string title = "Camper";
        int width = 1280;
        int height = 720;
        bool hidden = false;
        bool resizable = true;
    };

    // Null, with the reason in `error`, when there is no display or no OpenGL 3.3 core context.
    static std::unique_ptr<Window> Open(const Settings& settings, std::string& error);
    // Whether a window could be opened here: a display is reachable. Cheap; asks SDL once.
    static bool DisplayAvailable();

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The size of what is drawn, in pixels (differs from the window's size on high-density screens).
    int DrawableWidth() const;
    int DrawableHeight() const;
    void SetTitle(const std::string& title);
    // Shows the frame just drawn.
    void SwapBuffers();
    // 0 off, 1 every refresh, -1 adaptive where the driver offers it (falls back to 1).
    void SetSwapInterval(int interval);

    // The SDL window (SDL_Window*), for the platform code that feeds input and applies display modes.
    void* NativeHandle() const { return _window; }

private:
    Window() = default;
    void* _window = nullptr;
    void* _context = nullptr;
};

}  // namespace engine
