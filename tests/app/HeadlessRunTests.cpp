/*
 * Plays scenes of the game inside the test process and judges each run by its exit code and by the
 * text it printed. Most tests go through Play, which turns command-line arguments into options,
 * runs them and hands back the code and both streams as strings. The checks then search those
 * strings for fixed text, for patterns, or for patterns in a given order, so rewording a line the
 * game prints breaks a test here. Play's data folder is named after the running test and emptied
 * before each run; the one test about default folders therefore calls ParseOptions and RunHeadless
 * itself. The last test checks argument parsing alone and plays nothing.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "engine/Content/ContentRoot.h"
#include "engine/Content/StartupHooks.h"
#include "tests/app/RunArguments.h"

using testing::HasSubstr;

namespace {
// What a run leaves to check. The code is 0 when the scene played, and 2 in the tests below where
// a script or a scene name is refused. The streams are kept as strings because the streams
// themselves end with Play.
struct Outcome {
    int code;
    std::string out, err;
};
// Has to be called from inside a running test, since RunArguments asks the test framework for its
// name. A second call in the same test starts from an empty data folder again, so nothing saved by
// the first run reaches the next. PERSISTENT_DATA_DIR stays set after the call.
Outcome Play(std::vector<std::string> args) {
    std::optional<Options> options = RunArguments(std::move(args));
    std::ostringstream out, err;
    int code = RunHeadless(*options, out, err);
    return {code, out.str(), err.str()};
}
// Copies the value, because a later setenv or unsetenv may invalidate the pointer that getenv
// returns. An unset variable gives nullopt and one set to nothing gives an empty string, a
// difference Restore needs.
std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}
// Puts a variable back as Environment found it: an old value is written over the present one,
// which the last argument of setenv allows, and a variable that was unset is removed again, not
// left empty.
void Restore(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}
}  // namespace

// No scene is named, so this also fixes 'Sample' as the default. At the 60 frames a second that
// the script test's time stamps show, 120 frames are two seconds of play.
TEST(HeadlessRun, PlaysTheSampleSceneFromContentAndReportsWhatItMade) {
    Outcome run = Play({"--frames", "120", "--seed", "7"});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("headless run of scene 'Sample', 120 frames"));
    // Repeats the name of this test, because RunArguments builds the folder from it. Whoever
    // renames the test has to change this string too.
    const std::string dataDir = ScratchPath("PlaysTheSampleSceneFromContentAndReportsWhatItMade").string();
    // RunArguments names the same folder in PERSISTENT_DATA_DIR as well, so the words "from
    // --data-dir" show that the option goes before the variable.
    EXPECT_THAT(run.out, HasSubstr("camper: data folder '" + dataDir + "', from --data-dir"));
    // The lines the run prints, whatever the sample content holds.
    for (const char* line : {
             "SampleWorldSettings loaded from [^ ]+\n",
             "definitions: [0-9]+ sample items",
             "items: [0-9]+ item kinds in [0-9]+ categories: ",
             "items: offered [0-9]+ x [^:]+: accepted [0-9]+, refused [0-9]+",
             "items: the backpack holds [0-9.]+ of [0-9.]+ KG in [0-9]+ of [0-9]+ slots",
             "main camera '[^']+' \\(field of view [0-9.]+\\)",
             "spawned '[^']+' from template [^ ]+ at ",
             "holding [0-9]+ x [^(]+ \\(id [0-9]+, ",
             "'[^']+' now glows at [0-9.]+",
             "[0-9]+ props instantiated from templates",
             "walker touched '[^']+'",
         })
        EXPECT_THAT(run.out, testing::ContainsRegex(line));
    // Only errors fail this run. The Course, Camp, Surfaces and Interface tests rule out warnings
    // too.
    EXPECT_THAT(run.out, testing::Not(HasSubstr("error:")));
}

TEST(HeadlessRun, TheWalkerCrossesTheSampleCourse) {
    Outcome run = Play({"--frames", "300"});
    EXPECT_EQ(run.code, 0) << run.err;
    // Counts that must not be zero begin with [1-9]: "touched 0 collider(s)" or a save with 0
    // objects would not match. Each pattern is searched in the whole output, so the list sets no
    // order.
    for (const char* line : {
             "walker reached waypoint [0-9]+ at \\([-0-9., ]+\\), on the ground",
             "touched [1-9][0-9]* collider\\(s\\)",
             "audio: '[^']+' played on '[^']+' into group '[^']+'",
             "save: slot 0 written with [1-9][0-9]* saveable object\\(s\\)",
             "load: slot 0 put the walker back at \\([-0-9., ]+\\)",
             "load: saveable objects in the scene again: [^\\n]+",
         })
        EXPECT_THAT(run.out, testing::ContainsRegex(line));
}

// No frame count is passed; the heading then speaks of the scripted run where the sample's heading
// gives a number of frames. The chain of states is matched as one piece of text, so a state that
// is skipped or comes in between breaks it, except before the jump, where the pattern leaves a
// gap.
TEST(HeadlessRun, ThePlayerRunsTheMovementCourseThroughEveryState) {
    Outcome run = Play({"--scene", "Course"});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("headless run of scene 'Course', the player's scripted run"));
    EXPECT_THAT(run.out, testing::ContainsRegex("course: '[^']+' placed at \\([-0-9., ]+\\) from template "));
    // Up the steps, off the ledge, a run into a slide, a crouch, and a jump.
    EXPECT_THAT(run.out, testing::ContainsRegex(
                             "course: states Idle > Walk > Airborne > Walk > Run > Slide > Crouch > "
                             ".*Jump > Airborne > Walk > Idle"));
    // The yaw has to start with a digit from 1 to 9, so a view that did not turn, or turned by
    // less than one degree, fails. The pitch may have either sign.
    EXPECT_THAT(run.out,
                testing::ContainsRegex("course: ended in Idle at .* view pitch -?[0-9.]+, yaw [1-9][0-9.]+"));
    // The view and the hands move with each of those moments and settle once the player stops.
    auto headOffset = [&](const std::string& moment) {
        std::smatch m;
        // One capture group for a signed number. The pattern below uses it three times, so the
        // coordinates come out as m[1], m[2] and m[3].
        const std::string number = "(-?[0-9.]+)";
        const std::regex line("course:   " + moment + ": head \\(" + number + ", " + number + ", " + number +
                              "\\) cm");
        // A moment the run did not print gives -1, which no length can be. The checks for more
        // than 0.5 fail on it at once; the value at rest needs its own check against 0, since -1
        // would pass as small.
        if (!std::regex_search(run.out, m, line)) return -1.0f;
        // The length of the offset, whatever its direction: (0.00, -3.00, 4.00) gives 5 cm.
        return std::hypot(std::stof(m[1]), std::stof(m[2]), std::stof(m[3]));
    };
    // Half a centimetre is the least that counts as movement. The output is added to the message
    // because a missing line and a small offset fail in the same way.
    for (const char* moment : {"the walk's step bob", "the run's step bob", "the jump kick",
                               "the landing dip", "the explosion's shake"})
        EXPECT_GT(headOffset(moment), 0.5f) << moment << "\n" << run.out;
    const float rest = headOffset("at rest after the stop");
    EXPECT_GE(rest, 0.0f);
    // Rest is measured against this run's own landing dip: with a dip of 4 cm, anything under 2 cm
    // has settled. If the dip's line is missing, the limit becomes -0.5 and the check fails as
    // well.
    EXPECT_LT(rest, 0.5f * headOffset("the landing dip"));
    EXPECT_THAT(run.out, testing::Not(HasSubstr("error:")));
    EXPECT_THAT(run.out, testing::Not(HasSubstr("warning:")));
}

// One run covers the pickup and the survival loop. In the ordered list, values that must be met
// exactly are written out, such as hunger 40.00 and thirst 35.00 after the long day, while results
// are ranges: eating has to lift hunger to 50 or more and leave thirst in the thirties, and
// drinking then lifts thirst to 50 or more.
TEST(HeadlessRun, ThePlayerPicksUpWhatItLooksAtInTheCampThenEatsDrinksCraftsAndRepairs) {
    Outcome run = Play({"--scene", "Camp"});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, testing::ContainsRegex("camp: the clock reads day [0-9]+, [0-9]+:[0-9]+ \\("));
    EXPECT_THAT(run.out, testing::ContainsRegex("camp: Backpack \\([0-9]+ slots\\): "));
    EXPECT_THAT(run.out, testing::ContainsRegex("camp: Holster \\([0-9]+ slots\\): "));
    // Whatever the camp offers, the player sees, takes and is told of the one it walked to.
    std::smatch walked;
    // Fatal, because the checks that follow are built from the captured name. The match holds
    // positions in run.out, not text of its own, so the name is copied into a string next.
    ASSERT_TRUE(std::regex_search(run.out, walked, std::regex("camp: walking to '([^']+)'"))) << run.out;
    const std::string item = walked[1];
    EXPECT_THAT(run.out, HasSubstr("camp: in view: '" + item + "' ("));
    // The part before the name cannot cross a quotation mark, so the name has to stand in the
    // quoted text of that message and not in some later line.
    EXPECT_THAT(run.out, testing::ContainsRegex("camp: message \\(info\\): \"[^\"]*" + item));
    EXPECT_THAT(run.out, HasSubstr("camp: '" + item + "' was taken whole and is gone"));
    // The same camp goes on to the survival loop: the vitals fall on the walk, food and drink raise
    // them, the box empties into the backpack, the bench crafts and the repair bench mends.
    ExpectInOrder(run.out,
                  {"survival: walking, 6 s: health 100.00, hunger 99\\.[0-9]+, thirst 99\\.[0-9]+",
                   "survival: after a long day on the road: health 100.00, hunger 40.00, thirst 35.00",
                   "survival: after eating: health 100.00, hunger [5-9][0-9]\\.[0-9]+, thirst 3[0-9]",
                   "survival: after drinking: health 100.00, hunger [5-9][0-9]\\.[0-9]+, thirst [5-9][0-9]",
                   "survival: the box holds empty after the player took its items",
                   "survival: overlay: \"Crafting <b>Hatchet</b>...\", bar 84%",
                   "survival: message \\(info\\): \"Crafted Hatchet\"",
                   "survival: the Hatchet's durability is down to 30",
                   "survival: on the bench: Hatchet; repairing it takes 1 x Stick, 1 x Stone, 1 x Rope",
                   "survival: repaired; durability 100"});
    // Reached even if the ordered search above failed: a fatal assertion inside ExpectInOrder
    // leaves that function only, and the test goes on.
    EXPECT_THAT(run.out, testing::Not(HasSubstr("error:")));
    EXPECT_THAT(run.out, testing::Not(HasSubstr("warning:")));
}

// Surface names are matched as any run of letters and most figures by their shape, so content can
// be renamed and retuned freely. What must hold is that a soft step, a hard step and a fall impact
// are each printed at least once.
TEST(HeadlessRun, ThePlayerStepsOverTheSurfacesAndAsksForThreeVideos) {
    Outcome run = Play({"--scene", "Surfaces"});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    // Whatever the shipped surfaces are called, the feet tell soft from hard, and the landing is heard.
    EXPECT_THAT(run.out,
                testing::ContainsRegex("surfaces: soft footstep on [A-Za-z]+ at volume [01]\\.[0-9]{2}"));
    EXPECT_THAT(run.out, testing::ContainsRegex("surfaces: hard footstep on [A-Za-z]+ at volume"));
    EXPECT_THAT(run.out, testing::ContainsRegex("surfaces: fall impact on [A-Za-z]+ at volume"));
    EXPECT_THAT(run.out, testing::ContainsRegex("surfaces: speed factor [0-9.]+ \\([A-Za-z]+\\)"));
    EXPECT_THAT(run.out, testing::ContainsRegex("surfaces: device: [0-9]+ cores, [0-9]+ MB memory"));
    EXPECT_THAT(run.out, HasSubstr("surfaces: the box clatters: "));
    EXPECT_THAT(run.out, HasSubstr("surfaces: ads service initialised"));
    std::smatch video;
    int videos = 0;
    // Counts matches that do not overlap. Each search starts where the last match ended, as
    // suffix().first is a position in run.out itself; the search after the last match fails and
    // ends the loop.
    for (auto it = run.out.cbegin();
         std::regex_search(it, run.out.cend(), video, std::regex("surfaces: rewarded video for "));
         it = video.suffix().first)
        ++videos;
    // An exact count, so a request made twice fails just as a missing one does.
    EXPECT_EQ(videos, 3);
    EXPECT_THAT(run.out, testing::Not(HasSubstr("error:")));
    EXPECT_THAT(run.out, testing::Not(HasSubstr("warning:")));
}

// The checks are listed in the order of the drive, but each one searches the whole text. Unlike
// the main road test, this one does not notice if two of the lines change places.
TEST(HeadlessRun, TheVanDrivesTheCourseRunsDryAndThePeriodEndsWithItsSums) {
    Outcome run = Play({"--scene", "Road"});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("road: 'Camper' is the player's car; engine running"));
    // At least one reading has to show a gear from 1 to 5. Speed, revolutions, distance and fuel
    // are free, as long as they are printed in this form.
    EXPECT_THAT(run.out, testing::ContainsRegex("road: +[0-9]+\\.[0-9] km/h in gear [1-5], +[0-9]+ rpm, "
                                                "[0-9.]+ km driven, [0-9.]+ litres"));
    // At least one award of 10 has to fall within the first kilometre, since the distance must
    // begin with "0.".
    EXPECT_THAT(run.out, testing::ContainsRegex("road: \\+10 experience at 0\\.[0-9]{2} km"));
    EXPECT_THAT(run.out,
                testing::ContainsRegex("road: telemetry: Name: FL; RPM: [0-9]+; .*; Hit: Ground; ABS: "));
    EXPECT_THAT(run.out,
                HasSubstr("road: the teleporter at the straight's end put the van back at the start"));
    EXPECT_THAT(run.out, testing::ContainsRegex("road: out of fuel at [0-9]+ km/h; the engine is off"));
    EXPECT_THAT(run.out, HasSubstr("road: the van stopped with 0.00 litres and the engine off"));
    EXPECT_THAT(run.out, HasSubstr("road: the engine is off and the van is held on its brakes (braking)"));
    // The course pays 40 on arrival; the driving earns the experience.
    EXPECT_THAT(run.out,
                testing::ContainsRegex("road: the summary: 40 soft currency, 0 hard currency, [1-9][0-9]+ "
                                       "experience"));
    EXPECT_THAT(run.out, testing::Not(HasSubstr("error:")));
}

// Follows one van through a drive, a save, the menu and a return. It starts at 12.00 on the third
// coordinate; both the saved place and the place after the return must lie from 300 to 399 there,
// so a van put back at its start fails. The last entry then allows less than 0.10 m between where
// van and player were left and where they are found.
TEST(HeadlessRun, TheMainRoadWalksToTheVanDrivesGetsOutAtWalkingPaceAndFindsBothWhereTheyWereLeft) {
    Outcome run = Play({"--scene", "PineForest"});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    // Some entries appear twice, such as the touch rig with walking controls shown. Each search
    // starts after the previous match, so the second one can only be met by a line printed after
    // the player got out. The speed at the exit is matched from 0.00 to 2.99 km/h.
    ExpectInOrder(
        run.out,
        {"boot: player state prepared: .*1 van\\(s\\) owned",
         "boot: the map 'PineForest' is open",
         "main road: the map is open: the game mode placed 'Unnamed' at \\([-0-9.]+, [-0-9.]+, [-0-9.]+\\) "
         "heading [-0-9.]+ degrees; the scene camera is gone; the main camera is 'Camera'",
         "main road: the game manager brought 'Camper\\(Clone\\)' to \\(0.00, 0.9[0-9], 12.00\\) heading 0.0 "
         "degrees; parked frozen with 0 of 4 wheels on",
         "main road: touch rig: walking controls shown, use button shown, camera button hidden",
         "main road: panel 'Welcome' is shown \\(2 on its layer\\)",
         "main road: panel 'Controls' is shown",
         "main road: panels left on the first layer: none",
         "main road: in view: 'Camper Van' \\(Get in\\); a tap on the use button at",
         "main road: event OnVehicleEnter",
         "main road: at the wheel: the walking player is hidden, engine starting, gearbox "
         "drive-neutral-reverse-park \\(saved transmission 1\\), touch control joystick \\(saved control "
         "3\\), "
         "the main camera is "
         "'VehicleCamera'",
         "main road: touch rig: walking controls hidden, use button shown, camera button shown",
         "main road: the drive axis forward \\(W held\\), steering for the road's north end",
         "main road: the keyboard's E at [0-9]+ km/h: the player is still at the wheel; use button hidden",
         "main road: \\+10 experience at 0\\.[0-9]{2} km",
         "main road: the drive axis full back \\(S held\\): the driver brakes",
         "main road: at [0-2]\\.[0-9]{2} km/h \\(within walking pace\\) the use button is shown; a tap on it",
         "main road: event OnVehicleExit",
         "main road: out of the van at \\([-0-9.]+, [-0-9.]+, [-0-9.]+\\) heading [-0-9.]+ degrees, "
         "0\\.[0-9]{2} m from its exit point; the van is frozen with its engine off; the main camera is "
         "'Camera'",
         "main road: touch rig: walking controls shown, use button shown, camera button hidden",
         "main road: saved for 'PineForest': the van at \\([-0-9.]+, 0.9[0-9], 3[0-9]{2}\\.[0-9]{2}\\) "
         "heading",
         "main road: the menu's showroom shows 'Camper\\(Clone\\)' with its low beams on",
         "main road: back again: the game mode placed 'Unnamed'",
         "main road: the game manager brought 'Camper\\(Clone\\)' to \\([-0-9.]+, 0.9[0-9], 3[0-9]{2}",
         "main road: the van stands 0.0[0-9] m from where it was parked, the player 0.0[0-9] m from the "
         "van's "
         "exit point"});
    EXPECT_THAT(run.out, testing::Not(HasSubstr("error:")));
}

// Two actions of the same name run one after the other, so the lines for completion and cancelling
// are told apart by their last word and by their place around the Escape press.
TEST(HeadlessRun, AScriptedPointerClicksTheSampleButtonAndEscapeStopsTheSecondAction) {
    Outcome run = Play({"--scene", "Interface"});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    // The overlay fades in while the bar fills, the first action runs out, Escape stops the second.
    EXPECT_THAT(run.out, HasSubstr("interface: 'Sorting the kit' starts, 1.0 s"));
    // The fill is still short of 1 while the alpha is already full, so the fade has to end before
    // the action does.
    EXPECT_THAT(run.out, HasSubstr("interface: overlay alpha 1.00, fill 0.92"));
    const size_t completed = run.out.find("interface: 'Sorting the kit' completed");
    const size_t escape = run.out.find("interface: press Escape");
    const size_t cancelled = run.out.find("interface: 'Sorting the kit' cancelled");
    // One check for missing text is enough. find returns npos, the largest size_t, when it finds
    // nothing; with a real position for the cancelling, the two comparisons below fail if either
    // of the other lines is absent.
    ASSERT_NE(cancelled, std::string::npos) << run.out;
    EXPECT_LT(completed, escape);
    EXPECT_LT(escape, cancelled);
    // The totals must add up: 2 started are 1 completed and 1 cancelled, which leaves no action
    // running.
    EXPECT_THAT(run.out, HasSubstr("interface: 2 action(s) started, 1 completed, 1 cancelled; "
                                   "the panel's group alpha 0.35"));
    EXPECT_THAT(run.out, testing::Not(HasSubstr("error:")));
    EXPECT_THAT(run.out, testing::Not(HasSubstr("warning:")));
}

TEST(HeadlessRun, AScriptFromTheCommandLinePlaysInPlaceOfTheScenesOwn) {
    const std::string script = (engine::ContentRoot::Path() / "Scripts" / "CampPickup.txt").string();
    Outcome run = Play({"--scene", "Camp", "--script", script});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("headless run of scene 'Camp', the script '" + script + "'"));
    // The camp's own run prints this line, as the pickup test relies on, so its absence shows that
    // the given script took its place.
    EXPECT_THAT(run.out, testing::Not(HasSubstr("camp: walking to")));
    EXPECT_THAT(run.out, HasSubstr("camp: look down at them"));
    EXPECT_THAT(run.out, testing::ContainsRegex("camp: '[^']+' was taken whole and is gone"));

    // In a scene with no act of its own, each step is told by what it holds.
    const auto file = ScratchPath("sample-script.txt");
    // Two steps: Vertical and E held for 3 frames, then nothing for 2. They start at frames 0 and
    // 3, and the audio line is expected at frame 3 + 2 = 5. At 60 frames a second these print as
    // 0.00, 0.05 and 0.08 s. The unnamed stream closes at the end of the statement, so the file is
    // complete before Play reads it.
    std::ofstream(file) << "3 Vertical=1 E\n2\n";
    run = Play({"--script", file.string()});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    // The line break belongs to the match: a further key after E would fail it.
    EXPECT_THAT(run.out, HasSubstr("[frame    0 |   0.00 s] script: Vertical=1 E\n"));
    EXPECT_THAT(run.out, HasSubstr("[frame    3 |   0.05 s] script: nothing held\n"));
    EXPECT_THAT(run.out, HasSubstr("[frame    5 |   0.08 s] audio: "));
    std::filesystem::remove(file);
}

// The arguments themselves parse, as RunArguments expects; it is RunHeadless that refuses the
// script, with code 2 and before it prints its heading.
TEST(HeadlessRun, ABrokenScriptEndsTheRunBeforeItStarts) {
    const auto file = ScratchPath("broken-script.txt");
    std::ofstream(file) << "10 Vertical=1\n5 Jump\n";
    const Outcome broken = Play({"--scene", "Course", "--script", file.string()});
    EXPECT_EQ(broken.code, 2);
    EXPECT_THAT(broken.err, HasSubstr("camper: the script '" + file.string() +
                                      "' cannot be played: line 2: 'Jump' is no key a script can press"));
    EXPECT_THAT(broken.out, testing::Not(HasSubstr("headless run")));
    // With the file gone, the same path serves for the case of a script that does not exist.
    std::filesystem::remove(file);
    const Outcome missing = Play({"--script", file.string()});
    EXPECT_EQ(missing.code, 2);
    EXPECT_THAT(missing.err, HasSubstr("cannot be played: there is no such file"));
}

// Does not use Play, because RunArguments would name a data folder in both the option and the
// variable, and the default under test would never apply.
TEST(HeadlessRun, KeepsOffThePlayersSavesUnlessToldWhereToWrite) {
    // The player's own folder, with a slot in it, is where the game would write by default.
    const std::filesystem::path home = ScratchPath("player-home");
    const std::filesystem::path playerSaves = home / "camper" / "Saves";
    std::filesystem::create_directories(playerSaves);
    std::ofstream(playerSaves / "Save0.sav") << "the player's own slot";
    // Both values are read before the first change below, so that later tests in this process get
    // their environment back.
    const std::optional<std::string> oldHome = Environment("XDG_DATA_HOME");
    const std::optional<std::string> oldData = Environment("PERSISTENT_DATA_DIR");
    // Moves the default location into scratch space. A run that wrongly wrote there would hit the
    // slot planted above and not the saves of whoever runs the tests.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    // An earlier test in this process may have left the variable set through RunArguments.
    unsetenv("PERSISTENT_DATA_DIR");

    std::string error;
    std::optional<Options> options = ParseOptions({"--scene", "Sample", "--frames", "10"}, error);
    ASSERT_TRUE(options) << error;
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadless(*options, out, err), 0) << out.str() << err.str();
    std::smatch used;
    // A named copy is needed: regex_search does not accept a temporary string together with a
    // match, and the captured folder is read from this text further down.
    const std::string text = out.str();
    const std::regex made("camper: data folder '([^']+)', made for this run and removed at its end");
    ASSERT_TRUE(std::regex_search(text, used, made)) << text;
    EXPECT_THAT(text, testing::ContainsRegex("save: slot 0 written"));
    EXPECT_NE(std::filesystem::path(used[1].str()), home / "camper");
    EXPECT_FALSE(std::filesystem::exists(used[1].str()));
    // The folder made for the run must not stay behind in the variable, or the next run would take
    // it for one chosen by the user.
    EXPECT_EQ(getenv("PERSISTENT_DATA_DIR"), nullptr);
    std::ifstream slot(playerSaves / "Save0.sav");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(slot), {}), "the player's own slot");
    // The text check shows that the planted slot was not overwritten; the count of 1 shows that
    // nothing was added beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(playerSaves), {}), 1);

    // A folder named in the environment is used and kept.
    const std::filesystem::path chosen = ScratchPath("chosen-data");
    // The options are the ones from the first run, so this variable alone decides the new folder.
    setenv("PERSISTENT_DATA_DIR", chosen.c_str(), 1);
    std::ostringstream again;
    EXPECT_EQ(RunHeadless(*options, again, err), 0) << again.str() << err.str();
    EXPECT_THAT(again.str(),
                HasSubstr("camper: data folder '" + chosen.string() + "', from PERSISTENT_DATA_DIR"));
    EXPECT_TRUE(std::filesystem::exists(chosen / "Saves" / "Save0.sav"));

    Restore("XDG_DATA_HOME", oldHome);
    Restore("PERSISTENT_DATA_DIR", oldData);
}

// The list of known scenes is matched only up to Interface. Scenes may be added after it, but a
// change among the first four has to be made here too.
TEST(HeadlessRun, UnknownSceneEndsWithAClearMessage) {
    Outcome run = Play({"--scene", "Atlantis"});
    EXPECT_EQ(run.code, 2);
    EXPECT_THAT(
        run.err,
        HasSubstr("there is no scene named 'Atlantis' (known scenes: Sample, Course, Camp, Interface"));
}

TEST(Options, BadArgumentsAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Covers a missing value, an empty or malformed one, and an unknown argument. A missing and a
    // malformed frame count have different messages, while --script gives the same one for no
    // value and for an empty value.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a number of frames"},
        {{"--frames", "-3"}, "--frames takes a whole number from 0"},
        {{"--seed", "x"}, "--seed takes a whole number"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--fly"}, "unknown argument '--fly'"},
        {{"--script"}, "--script needs a file"},
        {{"--script", ""}, "--script needs a file"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so that the message of an earlier case cannot satisfy a
        // later one.
        std::string error;
        EXPECT_FALSE(ParseOptions(c.args, error));
        EXPECT_THAT(error, HasSubstr(c.error));
    }
    std::string error;
    // The script named here is not created first: parsing takes the name as it stands.
    auto ok = ParseOptions({"--headless", "--scene", "Sample", "--frames", "5", "--seed", "9", "--data-dir",
                            "/tmp/x", "--script", "walk.txt"},
                           error);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->headless);
    EXPECT_EQ(ok->frames, 5);
    EXPECT_EQ(ok->seed, 9u);
    EXPECT_EQ(ok->dataDir, "/tmp/x");
    EXPECT_EQ(ok->script, "walk.txt");
}
