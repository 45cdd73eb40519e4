/*
 * Asks SDL directly for the pointer's state without changing it, and puts a zeroed quit event on
 * SDL's queue.
 */
#include "tests/support/Platform/SystemProbe.h"

#include <SDL.h>

namespace testing_support {

bool SystemProbe::PointerRelative() { return SDL_GetRelativeMouseMode() == SDL_TRUE; }

bool SystemProbe::CursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

void SystemProbe::PushQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

}  // namespace testing_support
