/*
 * Feeds keys, mouse buttons, pointer motion, wheel, text and touches into the static Input state
 * and checks what a frame reads back. Injected input is queued until the next Step, so a test
 * injects, steps and then reads; reading sooner still shows the old frame. Small helpers turn key,
 * button and touch state into words, which lets a run of frames be compared as one list. Further
 * tests drive the same state through TouchControls, replace the runtime to see it reset, and parse
 * control paths without a runtime.
 */
#include <gmock/gmock.h>

#include <limits>

#include "engine/Content/Resources.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Input/InputControl.h"
#include "engine/Input/TouchControls.h"
#include "tests/engine/Probe.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::EngineTest;

namespace {

// The three key states as one readable word per frame: "held", "down", "up", joined by '+'.
std::string KeyStates(Key key) {
    std::string s;
    auto add = [&s](bool on, const char* word) {
        // The separator goes in front of a word once something is already there, so "held"
        // followed by "down" gives "held+down" with no leading plus.
        if (on) s += (s.empty() ? "" : "+") + std::string(word);
    };
    add(Input::GetKey(key), "held");
    add(Input::GetKeyDown(key), "down");
    add(Input::GetKeyUp(key), "up");
    // A quiet frame yields "-" rather than an empty string, so it still shows up as an entry in
    // the expected lists.
    return s.empty() ? "-" : s;
}

// Uses the same words in the same order as KeyStates, which is what allows a list of button frames
// to be compared directly with a list of key frames.
std::string ButtonStates(MouseButton button) {
    std::string s;
    auto add = [&s](bool on, const char* word) {
        if (on) s += (s.empty() ? "" : "+") + std::string(word);
    };
    add(Input::GetMouseButton(button), "held");
    add(Input::GetMouseButtonDown(button), "down");
    add(Input::GetMouseButtonUp(button), "up");
    return s.empty() ? "-" : s;
}

// This frame's touches, one word each: "finger phase x,y +dx,dy".
std::vector<std::string> TouchStates() {
    // Indexed by the numeric value of TouchPhase, so the words must follow the order of the enum.
    // A phase added there needs a word here, or the lookup runs past the end.
    static constexpr const char* PHASES[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::vector<std::string> out;
    // Keeps the order in which Input reports the touches, and the expectations rely on it. The
    // delta format forces a sign, so no movement prints as "+0,+0".
    for (const Touch& t : Input::Touches())
        out.push_back(fmt::format("{} {} {:g},{:g} {:+g},{:+g}", t.fingerId,
                                  PHASES[static_cast<int>(t.phase)], t.position.x, t.position.y,
                                  t.deltaPosition.x, t.deltaPosition.y));
    return out;
}

}  // namespace

class InputTest : public EngineTest {};

TEST_F(InputTest, KeysAndButtonsGoDownHoldAndComeUpFrameByFrame) {
    std::vector<std::string> keys, buttons;
    // Advances one frame, then records both devices, so entry n of each list describes the same
    // frame.
    auto frame = [&] {
        Step();
        keys.push_back(KeyStates(Key::E));
        buttons.push_back(ButtonStates(MouseButton::Right));
    };
    Input::InjectKey(Key::E, true);
    Input::InjectMouseButton(MouseButton::Right, true);
    // Fed input waits for the next frame.
    EXPECT_FALSE(Input::GetKey(Key::E));
    frame();
    frame();
    Input::InjectKey(Key::E, false);
    Input::InjectMouseButton(MouseButton::Right, false);
    frame();
    frame();
    // Down and up between two frames: the frame sees both edges and the key is not held.
    Input::InjectKey(Key::E, true);
    Input::InjectKey(Key::E, false);
    Input::InjectMouseButton(MouseButton::Right, true);
    Input::InjectMouseButton(MouseButton::Right, false);
    frame();
    // The press gives both "held" and "down" in its first frame and "held" alone in the second.
    // The release frame shows "up" without "held", the fourth frame is idle, and the fifth carries
    // both edges of the quick tap.
    EXPECT_THAT(keys, ElementsAre("held+down", "held", "up", "-", "down+up"));
    EXPECT_EQ(buttons, keys);
    EXPECT_FALSE(Input::GetKey(Key::None));
}

TEST_F(InputTest, APressIsSeenInEveryPartOfTheFrameAfterItWasFed) {
    auto* probe = SceneObject::Create("Reader")->AddComponent<Probe>();
    std::vector<std::string> seen;
    probe->onFixedUpdate = [&](Probe&) { seen.push_back("fixed " + KeyStates(Key::Space)); };
    probe->onUpdate = [&](Probe&) { seen.push_back("update " + KeyStates(Key::Space)); };
    probe->onLateUpdate = [&](Probe&) { seen.push_back("late " + KeyStates(Key::Space)); };
    Step();
    // The warm-up frame's records are dropped so that the size check in the late callback below
    // counts from zero.
    seen.clear();
    // Fed from inside a frame (as a scripted behaviour would), it shows in the next frame.
    probe->onLateUpdate = [&](Probe&) {
        seen.push_back("late " + KeyStates(Key::Space));
        // The size is 3 after the fixed, update and late records of the first counted frame and 6
        // at the same point of the second, so the press is fed once.
        if (seen.size() == 3) Input::InjectKey(Key::Space, true);
    };
    // The step length matters: the expected list has exactly one fixed update in each of the two
    // frames.
    Step(2, 0.02f);
    EXPECT_THAT(seen, ElementsAre("fixed -", "update -", "late -", "fixed held+down", "update held+down",
                                  "late held+down"));
}

// Position is a state and keeps its last value, while delta is motion that belongs to a single
// frame.
TEST_F(InputTest, PointerPositionStaysAndItsDeltaAddsUpForOneFrame) {
    Input::InjectPointerPosition({100, 50});
    Input::InjectPointerDelta({3, -1});
    Input::InjectPointerDelta({2, 4});
    Step();
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(100, 50));
    // Both deltas fed before the step are summed: (3, -1) + (2, 4) = (5, 3). The mouse axes below
    // read the same sum times POINTER_AXIS_SCALE.
    EXPECT_EQ(Input::PointerDelta(), glm::vec2(5, 3));
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::MOUSE_X), 5 * Input::POINTER_AXIS_SCALE);
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::MOUSE_Y), 3 * Input::POINTER_AXIS_SCALE);
    // Nothing was fed for this frame, so the position stays while the delta and its axis fall back
    // to zero.
    Step();
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(100, 50));
    EXPECT_EQ(Input::PointerDelta(), glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::MOUSE_X), 0.0f);
}

TEST_F(InputTest, WheelAndTextAddUpForOneFrameAndNonFiniteMotionIsIgnored) {
    Input::InjectPointerPosition({40, 30});
    Input::InjectScroll({0, 1});
    Input::InjectScroll({-0.5f, 2});
    Input::InjectText("h\xC3\xA9");
    Input::InjectText("llo");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Position and delta each have one finite component here, which shows that a bad vector is
    // dropped whole: y does not become 5 and the delta's x does not become 1.
    Input::InjectPointerPosition({nan, 5});
    Input::InjectPointerDelta({1, inf});
    Input::InjectScroll({nan, nan});
    EXPECT_EQ(Input::ScrollDelta(), glm::vec2(0, 0)) << "fed input waits for the next frame";
    EXPECT_EQ(Input::TextInput(), "");
    Step();
    // The two good wheel steps add up to (0 - 0.5, 1 + 2), and the NaN one leaves that sum
    // untouched.
    EXPECT_EQ(Input::ScrollDelta(), glm::vec2(-0.5f, 3));
    EXPECT_EQ(Input::TextInput(), "h\xC3\xA9llo");
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(40, 30));
    EXPECT_EQ(Input::PointerDelta(), glm::vec2(0, 0));
    Step();
    EXPECT_EQ(Input::ScrollDelta(), glm::vec2(0, 0));
    EXPECT_EQ(Input::TextInput(), "");
}

TEST_F(InputTest, AFramesTextIsCappedAtACharacterAndMalformedTextIsCutWhereItBreaks) {
    const std::string euro = "\xE2\x82\xAC";
    const size_t cap = Input::MAX_TEXT_BYTES;
    // The pieces are fed in order within one frame; kept is the text that frame should report.
    struct Case {
        std::vector<std::string> pieces;
        std::string kept;
    };
    const Case cases[] = {
        // A two-byte character one byte past the cap is left out whole.
        {{std::string(cap - 1, 'a'), "\xC3\xA9"}, std::string(cap - 1, 'a')},
        {{std::string(cap - 2, 'a'), "\xC3\xA9"}, std::string(cap - 2, 'a') + "\xC3\xA9"},
        // A flood of three-byte characters keeps as many as fit.
        {std::vector<std::string>(1000, euro),
         [&] {
             std::string s;
             // Integer division gives the number of whole characters that fit. The 1000 characters
             // fed are 3000 bytes, so this expectation holds only while the cap has room for no
             // more than 1000 of them.
             for (size_t i = 0; i < cap / 3; ++i) s += euro;
             return s;
         }()},
        {{"\xF0\x9F\x9A\x90 van"}, "\xF0\x9F\x9A\x90 van"},
        {{"ab\xC3(cd", "ef"}, "abef"},   // a lead byte without its continuation
        {{"x\xF0\x9F\x9A", "y"}, "xy"},  // cut off before its last byte
        {{"\xED\xA0\x80z"}, ""},         // a surrogate
        {{"\xC0\xAFz"}, ""},             // an overlong slash
        {{"\x80"}, ""},                  // a stray continuation byte
    };
    for (const Case& c : cases) {
        // A malformed byte ends its own piece, not the frame's text: "ab" survives from the first
        // piece, "(cd" is lost, and the next piece "ef" is still appended.
        for (const std::string& piece : c.pieces) Input::InjectText(piece);
        // Stepping also retires the text of the case before, so the cases can share one Input
        // state.
        Step();
        EXPECT_EQ(Input::TextInput(), c.kept) << c.pieces.front();
    }
    // The cap is per frame: the next one types again.
    Input::InjectText("ok");
    Step();
    EXPECT_EQ(Input::TextInput(), "ok");
}

TEST_F(InputTest, TouchesBeginMoveHoldStillEndAndGo) {
    Input::InjectTouch(1, TouchPhase::Began, {10, 10});
    Input::InjectTouch(1, TouchPhase::Moved, {12, 10});  // moved in the frame it landed: still Began
    Input::InjectTouch(7, TouchPhase::Moved, {5, 5});    // never landed
    Step();
    // The landing frame reports the latest place with no delta, since there is no earlier frame to
    // measure from. Finger 7 is absent because a move without a begin starts no touch.
    EXPECT_THAT(TouchStates(), ElementsAre("1 Began 12,10 +0,+0"));

    Input::InjectTouch(1, TouchPhase::Moved, {15, 12});
    Input::InjectTouch(1, TouchPhase::Moved, {16, 14});
    Input::InjectTouch(2, TouchPhase::Began, {100, 50});
    Step();
    // The delta runs from the last frame's place to the newest one, covering both moves: 16 - 12 =
    // 4 and 14 - 10 = 4.
    EXPECT_THAT(TouchStates(), ElementsAre("1 Moved 16,14 +4,+4", "2 Began 100,50 +0,+0"));

    Input::InjectTouch(2, TouchPhase::Ended, {101, 50});
    Step();
    // A finger with no news turns Stationary by itself. The end carries its own last movement, 101
    // - 100 = 1.
    EXPECT_THAT(TouchStates(), ElementsAre("1 Stationary 16,14 +0,+0", "2 Ended 101,50 +1,+0"));

    // An end without a place of its own ends where the finger was.
    Input::InjectTouch(1, TouchPhase::Canceled, {std::numeric_limits<float>::quiet_NaN(), 0});
    Step();
    EXPECT_THAT(TouchStates(), ElementsAre("1 Canceled 16,14 +0,+0"));
    // An ended or canceled touch is reported for one frame and then leaves the list.
    Step();
    EXPECT_THAT(TouchStates(), ElementsAre());
}

TEST_F(InputTest, ATapBetweenTwoFramesGetsAFrameForItsBeginAndOneForItsEnd) {
    Input::InjectTouch(3, TouchPhase::Began, {20, 20});
    Input::InjectTouch(3, TouchPhase::Ended, {21, 20});
    // The same finger lands again at once: a new touch, after the first has ended.
    Input::InjectTouch(3, TouchPhase::Began, {60, 60});
    Input::InjectTouch(4, TouchPhase::Began, {5, 5});
    Step();
    // The end and the second landing of finger 3 are held back, so a tap shorter than a frame
    // still shows its Began. Finger 4 is not delayed by that queue.
    EXPECT_THAT(TouchStates(), ElementsAre("3 Began 20,20 +0,+0", "4 Began 5,5 +0,+0"));
    Step();
    EXPECT_THAT(TouchStates(), ElementsAre("3 Ended 21,20 +1,+0", "4 Stationary 5,5 +0,+0"));
    Step();
    // The second landing counts as a new touch and goes to the end of the list, so finger 3 now
    // comes after finger 4.
    EXPECT_THAT(TouchStates(), ElementsAre("4 Stationary 5,5 +0,+0", "3 Began 60,60 +0,+0"));

    // Fingers past the most followed are ignored until they lift.
    for (int id = 10; id < 30; ++id) Input::InjectTouch(id, TouchPhase::Began, {1, 1});
    Step();
    EXPECT_EQ(Input::Touches().size(), Input::MAX_TOUCHES);
}

// An axis reads as its set value plus the keys' +1 or -1, limited to the range -1 to 1.
TEST_F(InputTest, AxesAddTheirSetValueToTheKeysAndStayWithinOne) {
    struct Case {
        std::vector<Key> held;
        float set;
        float horizontal;
    };
    const Case cases[] = {
        {{}, 0.0f, 0.0f},
        {{Key::D}, 0.0f, 1.0f},
        {{Key::LeftArrow}, 0.0f, -1.0f},
        {{Key::A, Key::D}, 0.0f, 0.0f},
        {{}, 0.4f, 0.4f},
        {{Key::D}, 0.5f, 1.0f},
        {{Key::A}, 0.25f, -0.75f},
    };
    for (const Case& c : cases) {
        for (Key key : c.held) Input::InjectKey(key, true);
        // Set in each case, zero included, so the value from the previous case cannot carry over.
        // With D held, 0.5 + 1 is cut to 1; with A held, 0.25 - 1 gives -0.75.
        Input::SetAxis(Input::HORIZONTAL, c.set);
        Step();
        EXPECT_FLOAT_EQ(Input::GetAxis(Input::HORIZONTAL), c.horizontal) << "set " << c.set;
        // These releases take effect in the next case's Step, together with that case's presses,
        // so the keys of two cases never overlap.
        for (Key key : c.held) Input::InjectKey(key, false);
    }
    // An axis needs no registration: a new name can be set and read back, and a name nobody set
    // reads as zero.
    Input::SetAxis("Throttle", 0.3f);
    Input::InjectKey(Key::W, true);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.3f);
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::VERTICAL), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Nobody feeds this"), 0.0f);
}

TEST_F(InputTest, TouchControlsPressTheirNamedKeysAlongsideTheKeyboard) {
    // The name is the exact spelling TouchControls accepts, which can differ from the key's own:
    // "Left Shift" has a space here, and "LeftShift" is refused below.
    const std::pair<const char*, Key> emulated[] = {{"E", Key::E},
                                                    {"G", Key::G},
                                                    {"H", Key::H},
                                                    {"R", Key::R},
                                                    {"B", Key::B},
                                                    {"C", Key::C},
                                                    {"Left Shift", Key::LeftShift},
                                                    {"Space", Key::Space}};
    for (const auto& [name, key] : emulated) {
        // The return value tells whether the name is known, so a misspelled control is reported
        // instead of silently doing nothing.
        EXPECT_TRUE(TouchControls::SetKey(name, true)) << name;
        Step();
        EXPECT_EQ(KeyStates(key), "held+down") << name;
        TouchControls::SetKey(name, false);
    }
    EXPECT_FALSE(TouchControls::SetKey("Q", true));
    EXPECT_FALSE(TouchControls::SetKey("LeftShift", true));
    // TouchControls has a fixed set of axis names, unlike Input::SetAxis, which takes "Throttle".
    EXPECT_FALSE(TouchControls::SetAxis("Throttle", 1.0f));

    // Held by both: the key comes up only when both let go.
    TouchControls::SetKey("Space", true);
    Input::InjectKey(Key::Space, true);
    Step();
    Input::InjectKey(Key::Space, false);
    Step();
    // The keyboard has let go but the touch control still holds Space, so there is no "up" edge
    // until the control is released too.
    EXPECT_EQ(KeyStates(Key::Space), "held");
    TouchControls::SetKey("Space", false);
    Step();
    EXPECT_EQ(KeyStates(Key::Space), "up");

    EXPECT_TRUE(TouchControls::SetAxis("Vertical", -0.5f));
    // "Mouse X" is not limited to one: the 2 is read back unchanged.
    EXPECT_TRUE(TouchControls::SetAxis("Mouse X", 2.0f));
    TouchControls::SetKey("C", true);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::VERTICAL), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::MOUSE_X), 2.0f);
    // Zeroes the axes and lets go of the keys. C goes through an ordinary release, so the next
    // frame still sees its "up" edge.
    TouchControls::ReleaseAll();
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::VERTICAL), 0.0f);
    EXPECT_EQ(KeyStates(Key::C), "up");
}

TEST_F(InputTest, TheStateBelongsToOneRun) {
    // Each setting is moved away from the value a fresh run is expected to have; otherwise a
    // missed reset would go unnoticed.
    Input::InjectKey(Key::E, true);
    Input::SetAxis("Horizontal", 1.0f);
    Input::SetKeyboardPresent(false);
    Input::SetMousePresent(false);
    Input::SetTextInputWanted(true);
    Input::SetEventSystemInputEnabled(false);
    Input::InjectTouch(1, TouchPhase::Began, {1, 1});
    Step();
    // Fed after the step and therefore still queued when the runtime goes. A reset has to drop
    // this waiting input as well as the state already applied.
    Input::InjectKey(Key::R, true);
    Input::InjectText("r");
    Input::InjectScroll({0, 1});
    // The runtime resets the resource cache when it goes; a new run starts with nothing held.
    runtime.reset();
    // The old runtime must be gone by now. With this assignment alone, the new one would be built
    // while the old one still lived, and the old one's teardown would come last.
    runtime = std::make_unique<Runtime>();
    Step();
    EXPECT_EQ(KeyStates(Key::E), "-");
    EXPECT_EQ(KeyStates(Key::R), "-");
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(Input::KeyboardPresent());
    EXPECT_TRUE(Input::MousePresent());
    EXPECT_FALSE(Input::TextInputWanted());
    EXPECT_TRUE(Input::EventSystemInputEnabled());
    EXPECT_TRUE(Input::Touches().empty());
    EXPECT_EQ(Input::TextInput(), "");
    EXPECT_EQ(Input::ScrollDelta(), glm::vec2(0, 0));
    // A fresh press must give "down" again, which it would not if the earlier hold of E had
    // survived.
    Input::InjectKey(Key::E, true);
    Step();
    EXPECT_EQ(KeyStates(Key::E), "held+down");
}

TEST(InputControl, PathsNameKeysButtonsPointerAndAxes) {
    using Kind = InputControl::Kind;
    struct Case {
        const char* path;
        bool valid;
        // Compared for valid paths alone; the rows that must fail carry Kind::Key as a filler.
        Kind kind;
    };
    const Case cases[] = {
        {"Keyboard/Space", true, Kind::Key},
        {"Keyboard/e", true, Kind::Key},
        {"Keyboard/LeftShift", true, Kind::Key},
        {"Mouse/Middle", true, Kind::MouseButton},
        {"Pointer/Position", true, Kind::PointerPosition},
        {"Pointer/Delta", true, Kind::PointerDelta},
        {"Axis/Mouse X", true, Kind::Axis},
        {"Axis2D/Horizontal/Vertical", true, Kind::Axis2D},
        {"Keyboard/None", false, Kind::Key},
        {"Keyboard/Shift", false, Kind::Key},
        {"Keyboard", false, Kind::Key},
        {"Mouse/Back", false, Kind::Key},
        {"Pointer/Scroll", false, Kind::Key},
        {"Axis/", false, Kind::Key},
        {"Axis/A/B", false, Kind::Key},
        {"Axis2D/Horizontal", false, Kind::Key},
        {"Axis2D//Vertical", false, Kind::Key},
        {"Gamepad/South", false, Kind::Key},
        {"", false, Kind::Key},
    };
    for (const Case& c : cases) {
        const auto control = InputControl::Parse(c.path);
        // An ASSERT, so the test stops at the first path whose validity is wrong.
        ASSERT_EQ(control.has_value(), c.valid) << c.path;
        if (control) {
            EXPECT_EQ(control->kind, c.kind) << c.path;
        }
    }
    // The lower-case letter finds the same key as the enum's upper-case name.
    EXPECT_EQ(InputControl::Parse("Keyboard/e")->key, Key::E);
    // An Axis2D path takes two axis names, spaces allowed, and the second one lands in axisY.
    EXPECT_EQ(InputControl::Parse("Axis2D/Mouse X/Mouse Y")->axisY, "Mouse Y");
    EXPECT_EQ(KeyName(Key::Digit7), "Digit7");
    EXPECT_EQ(KeyFromName("F12"), Key::F12);
}
