#pragma once

#include <ostream>

#include "app/Options.h"

// Plays the game without a window at a fixed frame time and narrates it as plain lines.
// Returns the process exit code.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);
