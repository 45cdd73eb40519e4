#pragma once

#include <ostream>

#include "app/Options.h"

// The scene the window opens in when the command line names none: the boot, whose scene loader goes on
// to the first map (for now the movement course).
inline constexpr const char* WINDOW_START_SCENE = "Boot";
// How many frames --screenshot plays before it captures: long enough for the player to land and settle.
inline constexpr int SCREENSHOT_FRAMES = 30;

// Plays the game in a window in real time with the keyboard, mouse, gamepads and touch until the window
// is closed (or for --frames), or, with --screenshot, plays the start scene in a hidden window at the
// headless frame time with no input and writes its last frame as PNG. Returns the process exit code.
int RunWindowed(const Options& options, std::ostream& out, std::ostream& err);
