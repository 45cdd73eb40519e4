/*
 * Runs the windowed program whole, from parsed arguments to teardown, and checks its exit code,
 * its output and what a behaviour inside it saw. Play sets s_seen, calls RunWindowed and clears
 * s_seen again; in between, a start-up hook creates a RunWatcher that writes into the Seen of that
 * outcome. Tests that need a real display skip without one, while the screenshot and failure tests
 * do not ask for one. The last test only parses options.
 */
#include <gmock/gmock.h>

#include <stb/stb_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Options.h"
#include "app/WindowRun.h"
#include "character/Character/FPSPlayer.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Input/Cursor.h"
#include "engine/Rendering/DisplaySettings.h"
#include "tests/app/RunArguments.h"
#include "tests/support/Display.h"
#include "tests/support/Platform/SystemProbe.h"

using testing::HasSubstr;

namespace {

// What a behaviour kept across scenes saw of the run, from start-up to teardown.
struct Seen {
    int updates = 0;
    bool playerPlaced = false;
    bool cursorLocked = false;
    bool disabled = false;
    bool destroyed = false;
    int quitAtUpdate = -1;  // asks the system to quit in that update
};
// Points into the Outcome of the run in progress and is null between runs; not owned.
Seen* s_seen = nullptr;

class RunWatcher final : public engine::Behaviour {
protected:
    void OnUpdate() override {
        // Counted before the comparison below, so the first update is 1 and the default
        // quitAtUpdate of -1 never matches.
        ++s_seen->updates;
        // Or-ed in, so one sighting in any update is enough, even if the player is gone again by
        // the end.
        s_seen->playerPlaced |= engine::Runtime::Current().FindFirstObjectOfType<FPSPlayer>() != nullptr;
        s_seen->cursorLocked |= engine::Cursor::LockState() == engine::CursorLockMode::Locked;
        if (s_seen->updates == s_seen->quitAtUpdate) {
            testing_support::SystemProbe::PushQuit();
        }
    }
    void OnDisable() override { s_seen->disabled = true; }
    void OnDestroy() override { s_seen->destroyed = true; }
};

// The static makes the registration happen once per process, however often Play is called. The
// hook stays registered afterwards, which is why it checks s_seen before it makes an object.
void WatchRuns() {
    static const bool registered = [] {
        engine::StartupHooks::Register("WindowRunWatcher", [] {
            if (!s_seen) return;
            engine::SceneObject* object = engine::SceneObject::Create("Run Watcher");
            // Without this the watcher would go with the scene it was created in and miss the rest
            // of the run.
            engine::Runtime::Current().KeepAcrossScenes(*object);
            object->AddComponent<RunWatcher>();
        });
        return true;
    }();
    (void)registered;
}

struct Outcome {
    int code;
    std::string out, err;
    Seen seen;
};

// Code -1 with empty texts means that the arguments did not parse and nothing ran.
Outcome Play(std::vector<std::string> args, int quitAtUpdate = -1) {
    std::optional<Options> options = RunArguments(std::move(args));
    if (!options) return {-1, "", "", {}};
    WatchRuns();
    Outcome outcome{};
    outcome.seen.quitAtUpdate = quitAtUpdate;
    // Set before the run, because the hook gives up on a null pointer, and cleared after it,
    // because outcome is a local.
    s_seen = &outcome.seen;
    std::ostringstream out, err;
    outcome.code = RunWindowed(*options, out, err);
    s_seen = nullptr;
    // The run told the display settings about the real display; the next test starts from the headless one.
    engine::DisplaySettings::ResetToDefaults();
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

}  // namespace

TEST(WindowRun, PlaysTheCourseForTheFramesAskedAndTearsEverythingDown) {
    CAMPER_REQUIRE_DISPLAY_OR_SKIP();
    const Outcome run = Play({"--scene", "Course", "--frames", "5"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.seen.updates, 5);
    EXPECT_TRUE(run.seen.playerPlaced);
    EXPECT_TRUE(run.seen.cursorLocked);
    EXPECT_TRUE(run.seen.disabled);
    EXPECT_TRUE(run.seen.destroyed);
    // The pointer is the desktop's again, in the window system too: its relative mode and hidden cursor outlive a window.
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(engine::Cursor::Visible());
    EXPECT_FALSE(testing_support::SystemProbe::PointerRelative());
    EXPECT_TRUE(testing_support::SystemProbe::CursorShown());
}

TEST(WindowRun, AQuitFromTheSystemEndsTheRunCleanly) {
    CAMPER_REQUIRE_DISPLAY_OR_SKIP();
    const Outcome run = Play({"--scene", "Camp"}, 3);
    EXPECT_EQ(run.code, 0) << run.err;
    // The quit is heard before the next frame.
    EXPECT_EQ(run.seen.updates, 3);
    EXPECT_TRUE(run.seen.destroyed);
}

TEST(WindowRun, AScriptPlaysOverTheDevicesAndTheRunEndsWithIt) {
    CAMPER_REQUIRE_DISPLAY_OR_SKIP();
    const auto file = ScratchPath("window-script.txt");
    // The temporary stream closes at the end of the statement, so the whole script is on disk
    // before the run reads it. Its two lines last 4 and 2 frames, which makes the 6 updates
    // expected below.
    std::ofstream(file) << "4 Vertical=1 : walk\n2 E!\n";
    const Outcome run = Play({"--scene", "Course", "--script", file.string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.seen.updates, 6);
    EXPECT_TRUE(run.seen.destroyed);
    std::filesystem::remove(file);
}

// Needs no display: the hidden window draws off-screen where there is none.
TEST(WindowRun, AScreenshotIsAPngOfTheWindowsSize) {
    const std::filesystem::path file = ScratchPath("window-shot.png");
    // A picture left by an earlier run could otherwise pass for this one's.
    std::filesystem::remove(file);
    const Outcome run = Play({"--scene", "Course", "--screenshot", file.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, file.string() + "\n");
    EXPECT_EQ(run.seen.updates, SCREENSHOT_FRAMES);
    EXPECT_FALSE(run.seen.cursorLocked);  // no input, no caught pointer
    int width = 0, height = 0, channels = 0;
    ASSERT_TRUE(stbi_info(file.string().c_str(), &width, &height, &channels)) << stbi_failure_reason();
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    // What the player sees at the foot of the course: sky above, grass below.
    unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    // Three bytes a pixel, rows from the top, since stbi_load was asked for 3 channels. For x 640
    // and y 20 at width 1280 the offset is (20 * 1280 + 640) * 3 = 78720. The values are copied
    // out, so they outlast the pixels freed below.
    auto at = [&](int x, int y) {
        const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto sky = at(width / 2, 20);
    const auto ground = at(width / 2, height - 20);
    stbi_image_free(pixels);
    // A margin of 40 out of 255 tests the hue without fixing an exact colour.
    EXPECT_GT(sky[2], sky[0] + 40) << "sky is blue";
    EXPECT_GT(ground[1], ground[0] + 40) << "grass is green";
    EXPECT_GT(ground[1], ground[2] + 40) << "grass is green";
    std::filesystem::remove(file);
}

TEST(WindowRun, FailuresEndWithAClearLineAndANonZeroCode) {
    const Outcome unknown = Play({"--scene", "Nowhere", "--screenshot", ScratchPath("never.png").string()});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_THAT(unknown.err, HasSubstr("there is no scene named 'Nowhere'"));

    // Under a plain file: no folder can be made there, not even by root.
    const std::filesystem::path blocker = ScratchPath("window-blocker");
    // remove_all also clears a folder of that name, which would let the picture be written.
    std::filesystem::remove_all(blocker);
    { std::ofstream(blocker) << "a file"; }
    const std::string file = (blocker / "shot.png").string();
    const Outcome unwritable = Play({"--scene", "Course", "--screenshot", file});
    EXPECT_NE(unwritable.code, 0);
    EXPECT_THAT(unwritable.err, HasSubstr("could not be written to '" + file + "'"));
    EXPECT_FALSE(std::filesystem::exists(file));
    std::filesystem::remove(blocker);
}

TEST(WindowRun, ScreenshotOptions) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--screenshot"}, "--screenshot needs a file"},
        {{"--screenshot", ""}, "--screenshot needs a file"},
        {{"--headless", "--screenshot", "a.png"}, "cannot be combined with --headless"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so the text of one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(ParseOptions(c.args, error));
        EXPECT_THAT(error, HasSubstr(c.error));
    }
    std::string error;
    const std::optional<Options> ok = ParseOptions({"--scene", "Course", "--screenshot", "out.png"}, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->screenshot, "out.png");
    EXPECT_THAT(UsageText(), HasSubstr("--screenshot FILE"));
}
