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

InputScript Parsed(std::string_view text) {
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(text, error);
    EXPECT_TRUE(script) << error;
    return script ? *script : InputScript();
}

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
            const InputScriptStep* began = player.NextFrame(frameTime);
            if (player.Finished()) break;
            Step(1, frameTime);
            frames.push_back((began ? began->label + ": " : "") + Frame());
        }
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
    EXPECT_EQ(run.line, 3);
    EXPECT_EQ(run.frames, 30);
    EXPECT_EQ(run.label, "run: fast   # the label runs to the end");
    EXPECT_EQ(run.Describe(), "Vertical=1 \"Left Shift\"");
    const InputScriptStep& look = script.Steps()[1];
    EXPECT_EQ(look.line, 4);
    EXPECT_FLOAT_EQ(look.seconds, 0.5f);
    EXPECT_EQ(look.label, "");
    EXPECT_EQ(look.Describe(), "\"Mouse X\"=-0.25 C Space!");
    EXPECT_EQ(script.Steps()[2].Describe(), "nothing held");
    // Seconds end on the nearest frame.
    EXPECT_EQ(script.FrameCount(1.0f / 60.0f), 30 + 30 + 120);
    EXPECT_EQ(script.FrameCount(1.0f / 30.0f), 30 + 15 + 60);
}

TEST(InputScriptFormat, RefusesWhatItCannotPlayWithTheLine) {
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
        {"1 Q", "line 1: 'Q' is no key a script can press (it presses E, G, H, R, B, C, Left Shift, Space)"},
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
}

TEST(InputScriptFormat, LoadTellsAMissingFileFromABrokenOne) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("camper-input-script-tests-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string error;
    EXPECT_FALSE(InputScript::Load(folder / "missing.txt", error));
    EXPECT_EQ(error, "there is no such file");
    std::ofstream(folder / "broken.txt") << "1 E\n2 Vertical\n";
    EXPECT_FALSE(InputScript::Load(folder / "broken.txt", error));
    EXPECT_THAT(error, HasSubstr("line 2:"));
    std::ofstream(folder / "good.txt") << "1 E\n";
    EXPECT_TRUE(InputScript::Load(folder / "good.txt", error));
    std::filesystem::remove_all(folder);
}

TEST_F(InputScriptTest, PlaysEachStepForItsFramesAndLetsGoAtTheEnd) {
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

TEST_F(InputScriptTest, SecondsFollowTheFrameTimeAndCutShortLetsGo) {
    const InputScript script = Parsed("0.1s E : hold\n0.05s : rest\n");
    // At 60 frames a second 0.1 s is 6 frames, at 20 it is 2; every step plays one frame at least.
    EXPECT_EQ(Play(script).size(), 6u + 3u + 1u);
    EXPECT_EQ(Play(script, 1.0f / 20.0f).size(), 2u + 1u + 1u);
    EXPECT_EQ(script.FrameCount(1.0f / 20.0f), 3);

    {
        InputScriptPlayer player(script);
        player.NextFrame(FRAME);
        Step();
        EXPECT_EQ(player.Current(), &script.Steps()[0]);
        EXPECT_TRUE(Input::GetKey(Key::E));
    }
    Step();
    EXPECT_FALSE(Input::GetKey(Key::E)) << "a player dropped halfway lets go of what it held";
}
