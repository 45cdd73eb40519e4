/*
 * Draws a fresh runtime into a hidden 64 by 48 window and reads the frame back, which must be
 * valid and match the window's size; without a display the test is skipped.
 */
#include <gtest/gtest.h>

#include "engine/Core/Runtime.h"
#include "engine/Platform/Window.h"
#include "engine/Rendering/GL/GLRenderBackend.h"
#include "tests/support/Display.h"

using namespace engine;

TEST(WindowTest, HiddenWindowDrawsAndCapturesAFrame) {
    CAMPER_REQUIRE_DISPLAY_OR_SKIP();
    std::string error;
    auto window = Window::Open({.title = "test", .width = 64, .height = 48, .hidden = true}, error);
    ASSERT_TRUE(window) << error;
    GLRenderBackend backend(*window);
    Runtime runtime;
    backend.Render(runtime);
    Image frame = backend.CaptureFrame();
    ASSERT_TRUE(frame.Valid());
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.height, 48);
}
