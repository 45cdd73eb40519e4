/*
 * Plays one scripted session with two wieldables, from the first pickup to a drop, and checks the
 * text it leaves behind. Engine log entries and the run's own report lines go into one string
 * stream, so their order relative to each other can be checked. The run happens in an inner block,
 * and its text is read once the runtime has gone.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "app/Sample/SampleReport.h"
#include "app/WieldablesRun.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Rendering/RenderBackend.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "tests/app/RunArguments.h"

using testing::HasSubstr;

TEST(WieldablesRun, ThePlayerPicksUpSwitchesAndDropsThroughTheHotbar) {
    RunArguments({});  // a data folder of this test's own
    // Unloaded before the runtime starts and again after it ends, so that player data does not
    // carry over from or to another test.
    PlayerLocalData::Unload();
    std::ostringstream out;
    SampleReport logReport;
    logReport.out = &out;
    const int sink = engine::Log::AddSink([&](const engine::LogEntry& e) {
        logReport.Line("{}: {}", engine::Log::LevelName(e.level), e.message);
    });
    bool played = false;
    {
        engine::Runtime runtime("Start");
        SampleReport& report = SampleReport::Get();
        report.out = &out;
        engine::NullRenderBackend renderer;
        runtime.SetRenderBackend(&renderer);
        engine::StartupHooks::RunAll();
        played = PlayWieldables(runtime, report);
    }
    // Removed after the inner block, so messages from the runtime's teardown are still caught, and
    // before out and logReport go, which the sink holds by reference.
    engine::Log::RemoveSink(sink);
    PlayerLocalData::Unload();
    const std::string run = out.str();
    EXPECT_TRUE(played) << run;
    // The entries are patterns, hence the escaped bars of the Holster lines, which show slots 0, 1
    // and 2. The speed factor falls once the sledgehammer is equipped: 1.000 while equipping, then
    // 0.825. After the drop slot 1 stays selected, so the hands are empty although slot 0 still
    // has a hatchet.
    ExpectInOrder(
        run,
        {"wieldables: at the start: in the hands Hatchet, slot 0 selected; Hatchet equipped, Sledgehammer "
         "hidden; "
         "speed factor 1.000",
         "wieldables: picking up the Hatchet by the Woodpile",
         "wieldables: holstering started: Hatchet",
         "wieldables: Holster: Hatchet \\| Hatchet \\| -",
         "wieldables: holstering stopped: Hatchet",
         "wieldables: equipping started: Hatchet",
         "wieldables: equipping stopped: Hatchet",
         "the picked-up hatchet selected: in the hands Hatchet, slot 1 selected",
         "wieldables: picking up the Sledgehammer by the Woodpile",
         "wieldables: holstering started: Hatchet",
         "wieldables: Holster: Hatchet \\| Hatchet \\| Sledgehammer",
         "wieldables: holstering stopped: Hatchet",
         "wieldables: equipping started: Sledgehammer",
         "switching to the sledgehammer: in the hands Sledgehammer, slot 2 selected; Hatchet hidden, "
         "Sledgehammer "
         "equipping; speed factor 1.000",
         "wieldables: equipping stopped: Sledgehammer",
         "the sledgehammer in the hands: .*Sledgehammer equipped; speed factor 0.825",
         "wieldables: selecting slot 1 again",
         "wieldables: holstering stopped: Sledgehammer",
         "back to the hatchet: in the hands Hatchet, slot 1 selected; Hatchet equipped, Sledgehammer hidden; "
         "speed "
         "factor 1.000",
         "wieldables: dropping the hatchet",
         "wieldables: holstering stopped: Hatchet",
         "wieldables: Holster: Hatchet \\| - \\| Sledgehammer",
         "after the drop: in the hands empty hands, slot 1 selected; Hatchet hidden, Sledgehammer hidden"});
    EXPECT_THAT(run, testing::Not(HasSubstr("warning:")));
    EXPECT_THAT(run, testing::Not(HasSubstr("error:")));
}
