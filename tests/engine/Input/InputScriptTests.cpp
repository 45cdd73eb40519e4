/*
 * Checks input scripts, text in which each line holds keys, axes and pointer input for some
 * frames, from parsing to playback. The format tests parse text and compare the steps or the
 * refusal message. The playback tests call NextFrame() before each Step(), so the player's input
 * is in place when the frame reads it. They also cover the end of a script and a player destroyed
 * halfway, both of which must let go of what was held.
 */
#include <gmock/gmock.h>

#include <unistd.h>

#include <fstream>

#include "engine/Input/Input.h"
#include "engine/Input/InputScript.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing::HasSubstr;
using testing_support::EngineTest;

namespace {

// For scripts that must parse. On failure it reports the parser's message and gives an empty
// script, so the optional is never read while empty.
InputScript Parsed(std::string_view text) {
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(text, error);
    EXPECT_TRUE(script) << error;
    return script ? *script : InputScript();
}

// For scripts that must be refused; gives the message for the caller to check.
std::string ParseError(std::string_view text) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, error)) << text;
    return error;
}

class InputScriptTest : public EngineTest {
protected:
    // What one frame of the player reads: the keys it holds and pressed, and the two movement axes.
    std::string Frame() {
        std::string s;
        for (auto [key, name] : {std::pair{Key::E, "E"}, {Key::LeftShift, "Shift"}, {Key::Space, "Space"}}) {
            // The press is asked for before the hold, so a key's first frame reads "E(down)" and
            // later ones just "E".
            if (Input::GetKeyDown(key))
                s += name + std::string("(down) ");
            else if (Input::GetKey(key))
                s += name + std::string(" ");
        }
        return s + fmt::format("v={:g} x={:g}", Input::GetAxis("Vertical"), Input::GetAxis("Mouse X"));
    }

    // Plays the script to its end, a frame each, and tells each frame as the game read it.
    std::vector<std::string> Play(const InputScript& script, float frameTime = FRAME) {
        std::vector<std::string> frames;
        InputScriptPlayer player(script);
        while (true) {
            // NextFrame() gives the step only in the frame that begins it and null in its other
            // frames, so a label appears once for each step.
            const InputScriptStep* began = player.NextFrame(frameTime);
            // The call that finishes the script plays no frame, so the loop leaves before Step().
            if (player.Finished()) break;
            Step(1, frameTime);
            frames.push_back((began ? began->label + ": " : "") + Frame());
        }
        // One more frame shows what is left once the player has let go. The list is therefore one
        // longer than the number of frames played.
        Step(1, frameTime);
        frames.push_back("after: " + Frame());
        return frames;
    }
};

}  // namespace

TEST(InputScriptFormat, ReadsLengthsInputsAndLabels) {
    const InputScript script = Parsed(
        "# a comment line\n"
        "\n"
        "30  Vertical=1 \"Left Shift\"   : run: fast   # the label runs to the end\n"
        "0.5s \"Mouse X\"=-0.25 Space! C\r\n"
        "2s\n");
    ASSERT_EQ(script.Steps().size(), 3u);
    const InputScriptStep& run = script.Steps()[0];
    // Comments and blank lines count, so the number matches what an editor shows.
    EXPECT_EQ(run.line, 3);
    EXPECT_EQ(run.frames, 30);
    EXPECT_EQ(run.label, "run: fast   # the label runs to the end");
    EXPECT_EQ(run.Describe(), "Vertical=1 \"Left Shift\"");
    const InputScriptStep& look = script.Steps()[1];
    EXPECT_EQ(look.line, 4);
    EXPECT_FLOAT_EQ(look.seconds, 0.5f);
    EXPECT_EQ(look.label, "");
    // Describe() writes the inputs in its own order, held keys before taps, whatever order the
    // script used. The carriage return at the end of that line leaves no trace.
    EXPECT_EQ(look.Describe(), "\"Mouse X\"=-0.25 C Space!");
    EXPECT_EQ(script.Steps()[2].Describe(), "nothing held");
    // Seconds end on the nearest frame.
    EXPECT_EQ(script.FrameCount(1.0f / 60.0f), 30 + 30 + 120);
    EXPECT_EQ(script.FrameCount(1.0f / 30.0f), 30 + 15 + 60);
}

TEST(InputScriptFormat, RefusesWhatItCannotPlayWithTheLine) {
    // Each row is a script and a part of the message it must give; many rows hold only the
    // beginning. Some are less plain than they look: "nans" is nan with the suffix for seconds,
    // 1e39 is too large for a float, and \xC3 opens a two-byte character that the closing quote
    // cuts off.
    const std::pair<const char*, const char*> cases[] = {
        {"", "the script holds no steps"},
        {"# only a comment\n\n", "the script holds no steps"},
        {"10\nVertical=1\n", "line 2: a step starts with its length"},
        {"ten Vertical=1",
         "line 1: a step starts with its length, in frames (30) or seconds (0.5s), not 'ten'"},
        {": a label alone", "line 1: a step starts with its length"},
        {"0", "line 1: a step lasts from 1 to"},
        {"-3", "line 1: a step lasts from 1 to"},
        {"0s", "line 1: a step lasts more than 0"},
        {"nans", "line 1: a step starts with its length"},
        {"99999999999", "line 1: a step lasts at most"},
        {"1 Q",
         "line 1: 'Q' is no key a script can press (it presses E, G, H, R, B, C, Left Shift, Space, Escape, "
         "Mouse0, Mouse1, Mouse2)"},
        {"1 Mouse3", "line 1: 'Mouse3' is no key a script can press"},
        {"1 Mouse0=1",
         "line 1: 'Mouse0' is a key: it is held (Mouse0) or tapped (Mouse0!), not given a value"},
        {"1 Mouse0 Mouse0!", "line 1: 'Mouse0' is named twice"},
        {"1 Pointer", "line 1: 'Pointer' needs a value (Pointer=x,y)"},
        {"1 Pointer!", "line 1: 'Pointer' needs a value (Pointer=x,y)"},
        {"1 Pointer=10", "line 1: 'Pointer' needs two numbers x,y (pixels from the bottom-left), not '10'"},
        {"1 Pointer=10;20", "line 1: 'Pointer' needs two numbers x,y"},
        {"1 Pointer=,20", "line 1: 'Pointer' needs two numbers x,y"},
        {"1 Pointer=10,", "line 1: 'Pointer' needs two numbers x,y"},
        {"1 Pointer=1,2,3", "line 1: 'Pointer' needs two numbers x,y"},
        {"1 Pointer=nan,2", "line 1: 'Pointer' needs two numbers x,y"},
        {"1 Pointer=1,inf", "line 1: 'Pointer' needs two numbers x,y"},
        {"1 Pointer=1,1e39", "line 1: 'Pointer' needs two numbers x,y"},
        {"1 Pointer=1,2 Pointer=3,4", "line 1: 'Pointer' is named twice"},
        {"1\n1 Scroll=1", "line 2: 'Scroll' needs two numbers x,y (wheel notches), not '1'"},
        {"1 Text", "line 1: 'Text' needs a value (Text=\"...\")"},
        {"1 Text=\"\"", "line 1: 'Text' types nothing"},
        {"1 Text=\"ab", "line 1: a quote is not closed"},
        {"1 Text=\"ab\"c", "line 1: 'Text=\"ab\"' runs into 'c'"},
        {"1 Text=\"caf\xC3\"", "line 1: 'Text' is not UTF-8"},
        {"1 Throttle=1", "line 1: 'Throttle' is no axis a script can hold"},
        {"1 Vertical", "line 1: 'Vertical' is an axis and needs a value (Vertical=1)"},
        {"1 E=1", "line 1: 'E' is a key: it is held (E) or tapped (E!), not given a value"},
        {"1 Vertical=fast", "line 1: 'Vertical' needs a number, not 'fast'"},
        {"1 Vertical=inf", "line 1: 'Vertical' needs a number"},
        {"1 Vertical=", "line 1: 'Vertical' needs a number, not ''"},
        {"1 E E!", "line 1: 'E' is named twice"},
        {"1 \"Left Shift", "line 1: a quote is not closed"},
        {"1 \"Left Shift\"x", "line 1: 'Left Shift' runs into 'x'"},
        {"1 E!x", "line 1: 'E!' runs into 'x'"},
    };
    for (const auto& [text, message] : cases) EXPECT_THAT(ParseError(text), HasSubstr(message)) << text;
    // No more than a frame of typed text keeps, so a step types no more.
    EXPECT_THAT(ParseError("1 Text=" + std::string(Input::MAX_TEXT_BYTES + 1, 'a')),
                HasSubstr("line 1: 'Text' types at most 256 bytes a step"));
    // The limit itself is allowed: 256 bytes parse, while the 257 above are refused.
    Parsed("1 Text=" + std::string(Input::MAX_TEXT_BYTES, 'a'));
}

TEST(InputScriptFormat, ReadsThePointerMouseButtonsWheelAndText) {
    // Inside quotes, a colon and a hash belong to the text; only the colon after the closing quote
    // starts the label.
    const InputScript script = Parsed(
        "1 Pointer=120.5,-4 Mouse0! Mouse2 Scroll=0,-2 Text=\"a: b # c\" : click\n"
        "2 Text=h\xC3\xA9 Pointer=+0,1e3\n");
    ASSERT_EQ(script.Steps().size(), 2u);
    const InputScriptStep& click = script.Steps()[0];
    ASSERT_TRUE(click.pointer);
    EXPECT_EQ(*click.pointer, glm::vec2(120.5f, -4.0f));
    EXPECT_EQ(click.scroll, glm::vec2(0.0f, -2.0f));
    EXPECT_EQ(click.text, "a: b # c");
    EXPECT_EQ(click.label, "click");
    // The order is fixed here too: pointer, wheel, text, held keys, then taps, although the script
    // names the tap Mouse0! before Mouse2.
    EXPECT_EQ(click.Describe(), "Pointer=120.5,-4 Scroll=0,-2 Text=\"a: b # c\" Mouse2 Mouse0!");
    // Text without spaces needs no quotes, and its two-byte character comes through unchanged.
    EXPECT_EQ(script.Steps()[1].text, "h\xC3\xA9");
    EXPECT_EQ(*script.Steps()[1].pointer, glm::vec2(0.0f, 1000.0f));
    // A step without a pointer holds no value at all, which playback has to tell from a pointer
    // placed at 0,0.
    EXPECT_EQ(Parsed("1 E").Steps()[0].pointer, std::nullopt);
}

TEST(InputScriptFormat, LoadTellsAMissingFileFromABrokenOne) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("camper-input-script-tests-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string error;
    EXPECT_FALSE(InputScript::Load(folder / "missing.txt", error));
    EXPECT_EQ(error, "there is no such file");
    // The stream is a temporary that closes with the statement, so Load() finds the whole text.
    std::ofstream(folder / "broken.txt") << "1 E\n2 Vertical\n";
    EXPECT_FALSE(InputScript::Load(folder / "broken.txt", error));
    EXPECT_THAT(error, HasSubstr("line 2:"));
    std::ofstream(folder / "good.txt") << "1 E\n";
    EXPECT_TRUE(InputScript::Load(folder / "good.txt", error));
    // The checks above are all EXPECT, so a failed one still gets as far as this clean-up.
    std::filesystem::remove_all(folder);
}

TEST_F(InputScriptTest, PlaysEachStepForItsFramesAndLetsGoAtTheEnd) {
    // Two, two and one frames make five, plus the one after the end. Shift is named in both of the
    // first two steps and so stays down between them, and Vertical drops to 0 in the third because
    // that step does not name it.
    const InputScript script = Parsed(
        "2 Vertical=1 \"Left Shift\" : run\n"
        "2 Vertical=0.5 \"Left Shift\" Space! : jump\n"
        "1 \"Mouse X\"=2 : turn\n");
    EXPECT_THAT(Play(script),
                testing::ElementsAre(
                    // A tap is a press for one frame; a key held on into the next step is no new press.
                    "run: Shift(down) v=1 x=0", "Shift v=1 x=0", "jump: Shift Space(down) v=0.5 x=0",
                    "Shift v=0.5 x=0", "turn: v=0 x=2", "after: v=0 x=0"));
}

TEST_F(InputScriptTest, PointerButtonsWheelAndTextReachInputInTheFrameTheStepStarts) {
    const InputScript script = Parsed(
        "1 Pointer=100,50 Mouse0! Scroll=0,1 Text=go : press\n"
        "2 Pointer=200,60 Mouse0 : drag\n"
        "1 : rest\n");
    InputScriptPlayer player(script);
    // Plays one frame in a fixed order: the given input first, then the script's, then the Step()
    // that makes both readable.
    auto frame = [&](auto beforeFrame) {
        beforeFrame();
        player.NextFrame(FRAME);
        Step();
        const glm::vec2 p = Input::PointerPosition(), scroll = Input::ScrollDelta();
        // Down and up are asked for before held, so "held" also proves that neither a press nor a
        // release was seen in that frame.
        const char* button = Input::GetMouseButtonDown(MouseButton::Left) ? "down"
                             : Input::GetMouseButtonUp(MouseButton::Left) ? "up"
                             : Input::GetMouseButton(MouseButton::Left)   ? "held"
                                                                          : "-";
        return fmt::format("{:g},{:g} {} {:g},{:g} '{}'", p.x, p.y, button, scroll.x, scroll.y,
                           Input::TextInput());
    };
    const auto nothing = [] {};
    EXPECT_EQ(frame(nothing), "100,50 down 0,1 'go'");
    // Held on into the next step: no new press; the wheel and the text were the first frame's only.
    EXPECT_EQ(frame(nothing), "200,60 held 0,0 ''");
    // The mouse moving and clicking meanwhile (the window feeds it before the script) moves and lets go
    // of nothing the script holds.
    EXPECT_EQ(frame([] {
                  Input::InjectPointerPosition({5, 5});
                  Input::InjectMouseButton(MouseButton::Left, true);
                  Input::InjectMouseButton(MouseButton::Left, false);
              }),
              "200,60 held 0,0 ''");
    // A step without a place leaves the pointer where the last one put it.
    EXPECT_EQ(frame(nothing), "200,60 up 0,0 ''");
    // The last step has had its one frame, so this call ends the script. Ending lets go of keys
    // and buttons, but the pointer stays where it was.
    player.NextFrame(FRAME);
    EXPECT_TRUE(player.Finished());
    Step();
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(200, 60));
}

TEST_F(InputScriptTest, SecondsFollowTheFrameTimeAndCutShortLetsGo) {
    const InputScript script = Parsed("0.1s E : hold\n0.05s : rest\n");
    // At 60 frames a second 0.1 s is 6 frames, at 20 it is 2; every step plays one frame at least.
    EXPECT_EQ(Play(script).size(), 6u + 3u + 1u);
    EXPECT_EQ(Play(script, 1.0f / 20.0f).size(), 2u + 1u + 1u);
    EXPECT_EQ(script.FrameCount(1.0f / 20.0f), 3);

    {
        // The block ends the player's life after one of the six frames, so its destructor has to
        // do the letting go.
        InputScriptPlayer player(script);
        player.NextFrame(FRAME);
        Step();
        // Current() points into the caller's script and not into a copy, so the script has to
        // outlive the player.
        EXPECT_EQ(player.Current(), &script.Steps()[0]);
        EXPECT_TRUE(Input::GetKey(Key::E));
    }
    // The release is read in the next frame, so a Step() must come before the check.
    Step();
    EXPECT_FALSE(Input::GetKey(Key::E)) << "a player dropped halfway lets go of what it held";

    const InputScript clicking = Parsed("2 Mouse1\n");
    {
        InputScriptPlayer player(clicking);
        player.NextFrame(FRAME);
        Step();
        EXPECT_TRUE(Input::GetMouseButton(MouseButton::Right));
    }
    Step();
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Right)) << "its mouse buttons too";
}
