#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Platform/Window.h"

// Skips a test that needs a display when there is none, unless the run says there must be one
// (scripts/test runs the suites under Xvfb and sets CAMPER_REQUIRE_DISPLAY), where it fails instead.
#define CAMPER_REQUIRE_DISPLAY_OR_SKIP()                                                        \
    do {                                                                                        \
        if (!::engine::Window::DisplayAvailable()) {                                            \
            if (std::getenv("CAMPER_REQUIRE_DISPLAY")) FAIL() << "no display, but one is required"; \
            GTEST_SKIP() << "no display";                                                       \
        }                                                                                       \
    } while (0)
