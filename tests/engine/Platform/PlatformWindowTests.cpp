/*
 * Runs the cursor, display and event code against a real, visible SDL window, and is skipped where
 * there is no display. Calls such as Cursor::SetLockState go through a backend to the window, and
 * the tests then ask SDL itself for the resulting state. Input goes the other way: events pushed
 * on SDL's queue are pumped into Input. Backends are locals of the tests that use them, while
 * Cursor and DisplaySettings are shared, so the fixture resets those afterwards.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/Input/Cursor.h"
#include "engine/Input/Input.h"
#include "engine/Platform/DeviceBindings.h"
#include "engine/Platform/EventPump.h"
#include "engine/Platform/Window.h"
#include "engine/Platform/WindowCursorBackend.h"
#include "engine/Platform/WindowDisplayBackend.h"
#include "engine/Rendering/DisplaySettings.h"
#include "tests/support/Display.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class PlatformWindowTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        CAMPER_REQUIRE_DISPLAY_OR_SKIP();
        std::string error;
        window = Window::Open({.title = "test", .width = 320, .height = 240, .hidden = false}, error);
        ASSERT_TRUE(window) << error;
    }
    // A test's backend is a local and is gone by now, so it is detached before the shared state is
    // reset and no reset is sent to it. The window goes last, after EngineTest's own teardown.
    void TearDown() override {
        Cursor::SetBackend(nullptr);
        Cursor::SetLockState(CursorLockMode::None);
        Cursor::SetVisible(true);
        DisplaySettings::SetBackend(nullptr);
        DisplaySettings::ResetToDefaults();
        EngineTest::TearDown();
        window.reset();
    }
    SDL_Window* Native() const { return static_cast<SDL_Window*>(window->NativeHandle()); }
    // Lets the window system answer what was asked of it.
    void Settle() {
        // Ten rounds of 10 ms give the window system about 100 ms, since a resize or mode change
        // may take effect after the call returns.
        for (int i = 0; i < 10; ++i) {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
    }

    std::unique_ptr<Window> window;
};

}  // namespace

TEST_F(PlatformWindowTest, TheCursorsLockModesSwitchRelativeModeAndConfinement) {
    WindowCursorBackend backend(*window);
    Cursor::SetBackend(&backend);
    struct Case {
        CursorLockMode mode;
        bool relative, grabbed;
    };
    const Case cases[] = {
        {CursorLockMode::Locked, true, false},
        {CursorLockMode::Confined, false, true},
        {CursorLockMode::None, false, false},
    };
    // The modes run in turn on one window, so the later cases also show that the mode before was
    // undone: Confined must end relative mode, None must end the grab.
    for (const Case& c : cases) {
        Cursor::SetLockState(c.mode);
        EXPECT_EQ(SDL_GetRelativeMouseMode() == SDL_TRUE, c.relative) << static_cast<int>(c.mode);
        // The window asks for the grab; the window system grants it only while the window has focus.
        EXPECT_EQ((SDL_GetWindowFlags(Native()) & SDL_WINDOW_MOUSE_GRABBED) != 0, c.grabbed)
            << static_cast<int>(c.mode);
    }
    Cursor::SetVisible(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    Cursor::SetVisible(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    // The pointer is the runtime's: when it goes, the window gets the pointer back free and shown.
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    // The backend is still alive here, so ending the runtime can free the pointer through it, with
    // no SetLockState or SetVisible call from the test.
    runtime.reset();
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(PlatformWindowTest, TheDisplayIsReportedAndTheWindowTakesTheModeSet) {
    WindowDisplayBackend::ReportDisplay(*window);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    EXPECT_EQ(DisplaySettings::CurrentResolution().width, desktop.w);
    EXPECT_EQ(DisplaySettings::CurrentResolution().height, desktop.h);
    EXPECT_FALSE(DisplaySettings::Resolutions().empty());

    WindowDisplayBackend backend(*window);
    DisplaySettings::SetBackend(&backend);
    DisplaySettings::SetResolution(640, 480, FullScreenMode::Windowed);
    Settle();
    int w = 0, h = 0;
    SDL_GetWindowSize(Native(), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(SDL_GetWindowFlags(Native()) & SDL_WINDOW_FULLSCREEN, 0u);

    DisplaySettings::SetResolution(0, 0, FullScreenMode::FullScreenWindow);
    Settle();
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit and one more, so the
    // whole mask is compared. The windowed checks test just the shared bit, which rules out both
    // kinds.
    EXPECT_EQ(SDL_GetWindowFlags(Native()) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);

    DisplaySettings::SetResolution(500, 400, FullScreenMode::Windowed);
    Settle();
    SDL_GetWindowSize(Native(), &w, &h);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 400);
    EXPECT_EQ(SDL_GetWindowFlags(Native()) & SDL_WINDOW_FULLSCREEN, 0u);

    // SDL counts the other way round: keeping the screen awake means its screen saver is disabled.
    DisplaySettings::SetKeepScreenAwake(true);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    DisplaySettings::SetKeepScreenAwake(false);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
}

TEST_F(PlatformWindowTest, PushedEventsArePumpedIntoInputAndAQuitIsHeard) {
    DeviceBindings bindings;
    EventPump pump(window.get(), bindings);
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    key.key.windowID = SDL_GetWindowID(Native());
    push(key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.windowID = SDL_GetWindowID(Native());
    push(click);
    // Pump feeds Input and sets the pump's own flags; the Step after it makes the frame in which
    // GetKeyDown holds.
    pump.Pump();
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(pump.EscapePressed());
    EXPECT_TRUE(pump.Clicked());
    EXPECT_FALSE(pump.QuitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    pump.Pump();
    EXPECT_TRUE(pump.QuitRequested());
    EXPECT_FALSE(pump.EscapePressed());  // those were the previous frame's
}
