/*
 * Maps the cursor state onto three SDL switches, setting each on every call so that leaving
 * Confined or Locked undoes it; Locked hides the pointer even when visible is true.
 */
#include "engine/Platform/WindowCursorBackend.h"

#include <SDL.h>

#include "engine/Platform/Window.h"

namespace engine {

void WindowCursorBackend::Apply(bool visible, CursorLockMode lockMode) {
    auto* window = static_cast<SDL_Window*>(_window.NativeHandle());
    SDL_SetWindowGrab(window, lockMode == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    SDL_SetRelativeMouseMode(lockMode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(visible && lockMode != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace engine
