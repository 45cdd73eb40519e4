#pragma once

#include "engine/Input/Cursor.h"

namespace engine {

class Window;

// Applies the cursor's state to the window's real pointer: shown or hidden; while Locked, SDL's relative
// mode (the pointer stays put and hidden, and only its motion is reported); while Confined, kept inside
// the window.
class WindowCursorBackend final : public ICursorBackend {
public:
    explicit WindowCursorBackend(Window& window) : _window(window) {}
    void Apply(bool visible, CursorLockMode lockMode) override;

private:
    Window& _window;
};

}  // namespace engine
