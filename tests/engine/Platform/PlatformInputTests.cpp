#include <gmock/gmock.h>

#include <SDL.h>

#include <set>
#include <string_view>

#include "engine/Core/Time.h"
#include "engine/Input/Cursor.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchControls.h"
#include "engine/Platform/DeviceBindings.h"
#include "engine/Platform/EventPump.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

SDL_Event KeyEvent(SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

SDL_Event MouseButtonEvent(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// A made-up controller instance, as a real one's events would carry.
constexpr SDL_JoystickID PAD = 4242;

SDL_Event PadAxis(SDL_GameControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = PAD;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value * 32767.0f);
    return e;
}

SDL_Event PadButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = PAD;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// Normalised from SDL's top-left, as SDL gives fingers.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    return e;
}

SDL_Event Wheel(float x, float y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

SDL_Event Typed(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    return e;
}

class PlatformInputTest : public testing_support::EngineTest {
protected:
    PlatformInputTest() {
        bindings._gamepadButtons = {{"a", "Space"}, {"x", "E"}, {"start", "Escape"}};
        bindings._deadZone = 0.2f;
        bindings._stickLookSpeed = 2.0f;
        bindings._touchButtons = {{"E", {0.8f, 0.0f, 0.2f, 0.2f}}};
        pump.SetViewport(800, 600, 800, 600);
    }
    // What a frame of the window loop does: the events, then the frame.
    void Frame(std::initializer_list<SDL_Event> events, float seconds = FRAME) {
        for (const SDL_Event& e : events) pump.Handle(e);
        pump.FinishFrame();
        Step(1, seconds);
    }

    DeviceBindings bindings;
    EventPump pump{nullptr, bindings};
};

}  // namespace

TEST(EventPumpKeys, ScancodesMapToTheirKeysAndEveryKeyHasOne) {
    const std::pair<SDL_Scancode, Key> cases[] = {
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_1, Key::Digit1},
        {SDL_SCANCODE_9, Key::Digit9},
        {SDL_SCANCODE_0, Key::Digit0},
        {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_GRAVE, Key::Backquote},
        {SDL_SCANCODE_RALT, Key::RightAlt},
    };
    for (const auto& [scancode, key] : cases) EXPECT_EQ(EventPump::KeyForScancode(scancode), key) << scancode;
    EXPECT_EQ(EventPump::KeyForScancode(SDL_SCANCODE_F13), std::nullopt);
    EXPECT_EQ(EventPump::KeyForScancode(SDL_SCANCODE_UNKNOWN), std::nullopt);

    std::set<Key> reached;
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
        if (std::optional<Key> key = EventPump::KeyForScancode(s)) reached.insert(*key);
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        EXPECT_TRUE(reached.count(static_cast<Key>(k))) << KeyName(static_cast<Key>(k));
}

TEST_F(PlatformInputTest, KeysAndMouseButtonsReachInputAndRepeatsAreNoNewPresses) {
    Frame({KeyEvent(SDL_SCANCODE_W, true), MouseButtonEvent(SDL_BUTTON_RIGHT, true)});
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Right));
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::VERTICAL), 1.0f);
    Frame({KeyEvent(SDL_SCANCODE_W, true, true)});
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
    Frame({KeyEvent(SDL_SCANCODE_W, false), MouseButtonEvent(SDL_BUTTON_RIGHT, false)});
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Right));
}

TEST_F(PlatformInputTest, AClickThatCatchesTheFreePointerNeverReachesTheGame) {
    pump.SetClickCatchesPointer(true);
    Cursor::SetLockState(CursorLockMode::None);
    Frame({MouseButtonEvent(SDL_BUTTON_LEFT, true)});
    EXPECT_TRUE(pump.Clicked());
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));
    // Caught before the button comes up: its release is kept back as well.
    Cursor::SetLockState(CursorLockMode::Locked);
    Frame({MouseButtonEvent(SDL_BUTTON_LEFT, false)});
    EXPECT_FALSE(Input::GetMouseButtonUp(MouseButton::Left));
    // With the pointer caught, clicks are the game's.
    Frame({MouseButtonEvent(SDL_BUTTON_LEFT, true)});
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    Frame({MouseButtonEvent(SDL_BUTTON_LEFT, false)});
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
    Cursor::SetLockState(CursorLockMode::None);
}

TEST_F(PlatformInputTest, ThePointerIsMeasuredInPixelsFromTheBottomLeft) {
    struct Case {
        int windowW, windowH, drawableW, drawableH;
        int x, y, dx, dy;
        glm::vec2 position, delta;
    };
    const Case cases[] = {
        {800, 600, 800, 600, 10, 100, 3, 4, {10, 500}, {3, -4}},
        {800, 600, 800, 600, 0, 0, 0, -2, {0, 600}, {0, 2}},
        // A high-density screen draws two pixels per window unit.
        {400, 300, 800, 600, 10, 100, 3, 4, {20, 400}, {6, -8}},
    };
    for (const Case& c : cases) {
        pump.SetViewport(c.windowW, c.windowH, c.drawableW, c.drawableH);
        Frame({Motion(c.x, c.y, c.dx, c.dy)});
        EXPECT_EQ(Input::PointerPosition(), c.position);
        EXPECT_EQ(Input::PointerDelta(), c.delta);
    }
}

// The look step turns by the axis times the frame time; the same hand motion must turn the same angle
// however the frames fall.
TEST_F(PlatformInputTest, PointerLookTurnsTheSameAngleAtAnyFrameRate) {
    auto look = [&](std::initializer_list<int> motions, float seconds, float timeScale) {
        Time::SetTimeScale(timeScale);
        float angle = 0.0f;
        for (int dx : motions) {
            Frame({Motion(0, 0, dx, 0)}, seconds);
            angle += Input::GetAxis(Input::MOUSE_X) * Time::DeltaTime();
        }
        Frame({}, seconds);  // the motion stops: nothing more
        angle += Input::GetAxis(Input::MOUSE_X) * Time::DeltaTime();
        return angle;
    };
    const float once = look({30}, 1.0f / 30.0f, 1.0f);
    EXPECT_GT(once, 0.0f);
    EXPECT_NEAR(look({15, 15}, 1.0f / 60.0f, 1.0f), once, 1e-5f);
    EXPECT_NEAR(look({10, 20}, 1.0f / 60.0f, 1.0f), once, 1e-5f);
    EXPECT_NEAR(look({5, 5, 5, 5, 5, 5}, 1.0f / 120.0f, 1.0f), once, 1e-5f);
    EXPECT_NEAR(look({30}, 1.0f / 30.0f, 0.5f), once, 1e-5f);
    // At the headless frame time the axis is the motion times the scale, as scripts and tests know it.
    Time::SetTimeScale(1.0f);
    Frame({Motion(0, 0, 5, 0)});
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::MOUSE_X), 5 * Input::POINTER_AXIS_SCALE);
}

TEST_F(PlatformInputTest, LosingFocusLetsGoOfEverythingHeld) {
    Frame({KeyEvent(SDL_SCANCODE_LSHIFT, true), MouseButtonEvent(SDL_BUTTON_LEFT, true),
           PadButton(SDL_CONTROLLER_BUTTON_A, true), PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f),
           FingerEvent(SDL_FINGERDOWN, 1, 0.9f, 0.9f)});
    ASSERT_TRUE(Input::GetKey(Key::LeftShift) && Input::GetKey(Key::Space) && Input::GetKey(Key::E));
    ASSERT_TRUE(Input::GetMouseButton(MouseButton::Left));
    ASSERT_FLOAT_EQ(Input::GetAxis(Input::HORIZONTAL), 1.0f);

    ASSERT_TRUE(Input::HasFocus());
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(Input::HasFocus());
    EXPECT_TRUE(Input::GetKeyUp(Key::LeftShift));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::E));
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::HORIZONTAL), 0.0f);
    // The releases that come after focus returns change nothing.
    Frame({KeyEvent(SDL_SCANCODE_LSHIFT, false), PadButton(SDL_CONTROLLER_BUTTON_A, false)});
    EXPECT_FALSE(Input::GetKeyUp(Key::LeftShift));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(Input::HasFocus());
}

TEST_F(PlatformInputTest, SticksPassTheDeadZoneAndFeedMoveAndLookSpeed) {
    struct Case {
        float x, y;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {0.15f, 0.0f, 0.0f, 0.0f},                               // inside the dead zone
        {0.6f, 0.0f, 0.5f, 0.0f},                                // rescaled from the zone's edge
        {1.0f, 0.0f, 1.0f, 0.0f},    {0.0f, -1.0f, 0.0f, 1.0f},  // SDL's up is -y; the game's forward is +
        {-0.1f, -0.15f, 0.0f, 0.0f},                             // the zone is round, not per axis
    };
    for (const Case& c : cases) {
        Frame({PadAxis(SDL_CONTROLLER_AXIS_LEFTX, c.x), PadAxis(SDL_CONTROLLER_AXIS_LEFTY, c.y),
               PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, c.x), PadAxis(SDL_CONTROLLER_AXIS_RIGHTY, c.y)});
        EXPECT_NEAR(Input::GetAxis(Input::HORIZONTAL), c.horizontal, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(Input::GetAxis(Input::VERTICAL), c.vertical, 1e-3f) << c.x << "," << c.y;
        // A speed, held while the stick is: the look step multiplies it by the frame time.
        EXPECT_NEAR(Input::GetAxis(Input::MOUSE_X), c.horizontal * bindings._stickLookSpeed, 1e-3f);
        EXPECT_NEAR(Input::GetAxis(Input::MOUSE_Y), c.vertical * bindings._stickLookSpeed, 1e-3f);
    }
}

TEST_F(PlatformInputTest, GamepadButtonsPressTheirBoundKeysAlongsideTheKeyboard) {
    Frame({PadButton(SDL_CONTROLLER_BUTTON_A, true), PadButton(SDL_CONTROLLER_BUTTON_START, true),
           PadButton(SDL_CONTROLLER_BUTTON_Y, true)});
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::R));  // y is bound to nothing here
    // The keyboard holds Space too: letting go of one leaves it held.
    Frame({KeyEvent(SDL_SCANCODE_SPACE, true), PadButton(SDL_CONTROLLER_BUTTON_A, false)});
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    Frame({KeyEvent(SDL_SCANCODE_SPACE, false)});
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    // Unplugging the pad lets go of what it held.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = PAD;
    Frame({removed});
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_EQ(pump.GamepadCount(), 0u);
}

TEST_F(PlatformInputTest, FingersDriveTheStickTheButtonsAndTheLookDrag) {
    // Full stick travel is a tenth of the screen height (60 pixels): right by 60 pixels, up by 30.
    const float dx = 60.0f / 800.0f, dy = 30.0f / 600.0f;
    Frame(
        {FingerEvent(SDL_FINGERDOWN, 1, 0.2f, 0.5f), FingerEvent(SDL_FINGERMOTION, 1, 0.2f + dx, 0.5f - dy)});
    EXPECT_NEAR(Input::GetAxis(Input::HORIZONTAL), 1.0f / std::sqrt(1.25f), 1e-3f);
    EXPECT_NEAR(Input::GetAxis(Input::VERTICAL), 0.5f / std::sqrt(1.25f), 1e-3f);
    // A second finger in the stick's area is not a second stick.
    Frame({FingerEvent(SDL_FINGERDOWN, 2, 0.1f, 0.5f), FingerEvent(SDL_FINGERMOTION, 2, 0.3f, 0.5f)});
    EXPECT_NEAR(Input::GetAxis(Input::HORIZONTAL), 1.0f / std::sqrt(1.25f), 1e-3f);

    // A button region (bottom right) holds its key; a drag elsewhere on the right turns the view at the
    // mouse's rate for the same pixels a second.
    Frame({FingerEvent(SDL_FINGERDOWN, 3, 0.9f, 0.9f), FingerEvent(SDL_FINGERDOWN, 4, 0.6f, 0.3f),
           FingerEvent(SDL_FINGERMOTION, 4, 0.61f, 0.3f, 8.0f / 800.0f, 0.0f)});
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
    EXPECT_NEAR(Input::GetAxis(Input::MOUSE_X),
                8.0f * bindings.TouchLookSensitivity() * Input::POINTER_AXIS_SCALE *
                    Input::REFERENCE_FRAME_TIME / FRAME,
                1e-3f);
    Frame({});
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::MOUSE_X), 0.0f);

    Frame({FingerEvent(SDL_FINGERUP, 3, 0.9f, 0.9f), FingerEvent(SDL_FINGERUP, 1, 0.3f, 0.5f)});
    EXPECT_TRUE(Input::GetKeyUp(Key::E));
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::HORIZONTAL), 0.0f);
}

TEST_F(PlatformInputTest, AButtonUnderTwoFingersStaysHeldUntilBothLift) {
    Frame({FingerEvent(SDL_FINGERDOWN, 1, 0.85f, 0.85f), FingerEvent(SDL_FINGERDOWN, 2, 0.95f, 0.95f)});
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
    Frame({FingerEvent(SDL_FINGERUP, 1, 0.85f, 0.85f)});
    EXPECT_TRUE(Input::GetKey(Key::E));
    EXPECT_FALSE(Input::GetKeyUp(Key::E));
    Frame({FingerEvent(SDL_FINGERUP, 2, 0.95f, 0.95f)});
    EXPECT_TRUE(Input::GetKeyUp(Key::E));
}

TEST_F(PlatformInputTest, TheWheelAndTypedTextReachInputAndAMouseIsHeard) {
    EXPECT_FALSE(Input::MousePresent()) << "no mouse heard yet";
    Frame({Wheel(0, 1), Wheel(0.5f, 1), Typed("h\xC3\xA9"), Typed("!")});
    EXPECT_EQ(Input::ScrollDelta(), glm::vec2(0.5f, 2));
    EXPECT_EQ(Input::TextInput(), "h\xC3\xA9!");
    EXPECT_TRUE(Input::MousePresent());
    // A system that turns the wheel round (natural scrolling) still scrolls away from the user as +y.
    Frame({Wheel(-1, 2, true)});
    EXPECT_EQ(Input::ScrollDelta(), glm::vec2(1, -2));
    Frame({});
    EXPECT_EQ(Input::ScrollDelta(), glm::vec2(0, 0));
    EXPECT_EQ(Input::TextInput(), "");
}

TEST_F(PlatformInputTest, TextEntryIsOnOnlyWhileSomethingWantsIt) {
    Input::SetTextInputWanted(true);
    pump.Pump();
    EXPECT_TRUE(SDL_IsTextInputActive());
    Input::SetTextInputWanted(false);
    pump.Pump();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(PlatformInputTest, FingersAreTouchesInPixelsFromTheBottomLeftNumberedFromNought) {
    auto touches = [] {
        std::vector<std::string> out;
        for (const Touch& t : Input::Touches())
            out.push_back(fmt::format("{} {} {:g},{:g}", t.fingerId, static_cast<int>(t.phase), t.position.x,
                                      t.position.y));
        return out;
    };
    using testing::ElementsAre;
    // SDL's finger ids are large and arbitrary; the game counts fingers from 0. Phases: 0 Began, 1 Moved,
    // 2 Stationary, 3 Ended, 4 Canceled.
    Frame({FingerEvent(SDL_FINGERDOWN, 90001, 0.25f, 0.25f), FingerEvent(SDL_FINGERDOWN, 77, 0.5f, 0.5f)});
    EXPECT_THAT(touches(), ElementsAre("0 0 200,450", "1 0 400,300"));
    Frame({FingerEvent(SDL_FINGERMOTION, 90001, 0.5f, 0.0f), FingerEvent(SDL_FINGERMOTION, 5, 0.1f, 0.1f)});
    EXPECT_THAT(touches(), ElementsAre("0 1 400,600", "1 2 400,300"));
    Frame({FingerEvent(SDL_FINGERUP, 90001, 0.5f, 1.0f)});
    EXPECT_THAT(touches(), ElementsAre("0 3 400,0", "1 2 400,300"));
    // A lifted finger's number is free again.
    Frame({FingerEvent(SDL_FINGERDOWN, 12, 1.0f, 1.0f)});
    EXPECT_THAT(touches(), ElementsAre("1 2 400,300", "0 0 800,0"));
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_THAT(touches(), ElementsAre("1 4 400,300", "0 4 800,0"));
    Frame({FingerEvent(SDL_FINGERUP, 77, 0.5f, 0.5f)});
    EXPECT_THAT(touches(), ElementsAre());
}

// The shipped scenes' on-screen controls hear fingers as pointers: the shipped bindings' regions take
// none, or a finger would move or press twice.
TEST_F(PlatformInputTest, TheShippedBindingsLeaveEveryFingerToTheOnScreenControls) {
    EventPump shippedPump(nullptr, DeviceBindings::Default());
    shippedPump.SetViewport(800, 600, 800, 600);
    // Where the default stick, look and button regions would take them, and the bottom-left corner.
    for (const SDL_Event& e :
         {FingerEvent(SDL_FINGERDOWN, 1, 0.2f, 0.5f), FingerEvent(SDL_FINGERMOTION, 1, 0.3f, 0.4f),
          FingerEvent(SDL_FINGERDOWN, 2, 0.6f, 0.3f),
          FingerEvent(SDL_FINGERMOTION, 2, 0.61f, 0.3f, 0.01f, 0.0f),
          FingerEvent(SDL_FINGERDOWN, 3, 0.93f, 0.9f), FingerEvent(SDL_FINGERDOWN, 4, 0.0f, 1.0f)})
        shippedPump.Handle(e);
    shippedPump.FinishFrame();
    Step();
    EXPECT_EQ(Input::Touches().size(), 4u);
    for (std::string_view axis : TouchControls::AxisNames()) EXPECT_EQ(Input::GetAxis(axis), 0.0f) << axis;
    for (std::string_view key : TouchControls::KeyNames())
        EXPECT_FALSE(Input::GetKey(*TouchControls::KeyFor(key))) << key;
}

TEST_F(PlatformInputTest, TheShippedBindingsNameOnlyKeysTheGameHas) {
    const DeviceBindings& shipped = DeviceBindings::Default();
    ASSERT_FALSE(shipped.ResourcePath().empty()) << "the content file is missing";
    ASSERT_FALSE(shipped.GamepadButtons().empty());
    for (const GamepadButtonBinding& b : shipped.GamepadButtons()) {
        EXPECT_NE(SDL_GameControllerGetButtonFromString(b._button.c_str()), SDL_CONTROLLER_BUTTON_INVALID)
            << b._button;
        EXPECT_TRUE(DeviceBindings::KeyNamed(b._key)) << b._key;
    }
    for (const TouchButtonRegion& r : shipped.TouchButtons()) {
        EXPECT_TRUE(TouchControls::IsEmulatedKey(r._key)) << r._key;
        EXPECT_TRUE(r._area.x >= 0 && r._area.y >= 0 && r._area.x + r._area.z <= 1 &&
                    r._area.y + r._area.w <= 1)
            << r._key;
    }
    for (const LogEntry& e : log.Entries()) ADD_FAILURE() << e.message;
}
