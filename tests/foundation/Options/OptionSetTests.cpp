/*
 * Follows the option sets from start-up to the display and the mixer: which values come from
 * content, which from a saved JSON file, when an edit counts as a change, and what a broken,
 * old-named or partly unusable file leads to. Tests place their files in the Options folder before
 * they create the sets, because creation is what reads them, and then compare values, files and
 * log entries. Display settings are reached through static calls, so the fixture puts them in a
 * known state before a test and resets them afterwards. The last test drives those settings
 * directly, with a back end that records what it is told.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Core/Runtime.h"
#include "engine/Content/StartupHooks.h"
#include "foundation/Options/AudioOptions.h"
#include "foundation/Options/GameplayOptions.h"
#include "foundation/Options/GraphicsOptions.h"
#include "foundation/Options/InputOptions.h"
#include "engine/Audio/AudioMixer.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Options/MixerVolumes.h"
#include "tests/support/BadFiles.h"
#include "tests/support/ContentFolder.h"

using engine::DisplaySettings;
using engine::FullScreenMode;
using engine::LogLevel;
using testing::ElementsAre;
using testing::UnorderedElementsAre;
using testing_support::EngineTest;
namespace fs = std::filesystem;

namespace {

// A missing folder gives an empty list instead of an exception. The directory is walked in no
// guaranteed order, so comparing several names needs an unordered matcher.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    return names;
}

// A file that is missing or malformed makes the parser throw, which fails the calling test.
nlohmann::json ReadJsonFile(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The folder is made first because a stream does not create directories. Binary mode keeps the
// bytes as given, which the byte comparisons rely on, and the temporary stream closes within the
// statement, so the file is complete on return.
void Put(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Called after a test has put its files in place. Calling it again reads the files anew, which is
// how the tests play a second start.
void CreateAll() {
    AudioOptions::CreateInstance();
    GameplayOptions::CreateInstance();
    GraphicsOptions::CreateInstance();
    InputOptions::CreateInstance();
}

}  // namespace

// Defaults of the fixture's option sets, each unlike the code's own, so a value that reached a set
// from content shows it.
constexpr float CONTENT_FIELD_OF_VIEW = 65.0f;
// Picked to differ from the 0.9 that the editing test sets, so both steps show up in the recorded
// values.
constexpr float CONTENT_SENSITIVITY = 0.25f;

// A display of its own and a clean mixer for every test. The start-up hooks run on the shipped
// content, whose audio manager brings the mixer the volumes drive.
class OptionStartUpTest : public EngineTest {
protected:
    // A first run fits the graphics to these values, so the 2560 by 1440, quality 2 and 120 frames
    // expected further down come from here.
    OptionStartUpTest() {
        DisplaySettings::ResetToDefaults();
        DisplaySettings::SetDisplay({2560, 1440, 120}, {{1920, 1080, 120}, {2560, 1440, 120}});
        DisplaySettings::SetQualityLevel(2);
        DisplaySettings::SetVSyncCount(1);
        DisplaySettings::SetTargetFrameRate(120);
    }
    // Undoes the binding made by the start-up hooks, so volumes changed in a later test do not
    // drive this test's mixer.
    ~OptionStartUpTest() override {
        MixerVolumes::Unbind();
        DisplaySettings::ResetToDefaults();
    }
    fs::path Folder() const { return DataDir() / "Options"; }
};

// The same with option defaults of its own.
class OptionSetTest : public OptionStartUpTest {
protected:
    OptionSetTest() {
        // Names no field, so the audio set keeps the defaults of the code.
        content.Resource("Options/AudioOptions", R"({"$type": "AudioOptions"})");
        content.Resource("Options/GameplayOptions",
                         R"({"$type": "GameplayOptions", "_autoReloadOnDry": {"_value": false}})");
        // Doubled braces are literal ones to the formatter; the single pair in the middle takes
        // the number.
        content.Resource("Options/GraphicsOptions",
                         fmt::format(R"({{"$type": "GraphicsOptions", "_fieldOfView": {{"_value": {}}}}})",
                                     CONTENT_FIELD_OF_VIEW));
        content.Resource("Options/InputOptions",
                         fmt::format(R"({{"$type": "InputOptions", "_invertMouse": {{"_value": true}},
            "_mouseSensitivity": {{"_value": {}}}, "_autoRun": {{"_value": true}}}})",
                                     CONTENT_SENSITIVITY));
    }

    // Takes the place of the shipped content while the test runs. The base fixture has no such
    // member, which is why the start-up test derives from that one.
    ContentFolder content;
};

TEST_F(OptionSetTest, TheFirstRunTakesTheContentDefaultsAndRecordsOnlyTheGraphics) {
    EXPECT_FALSE(fs::exists(Folder()));
    CreateAll();
    // The other three sets write nothing until there is an edit to save.
    EXPECT_THAT(FilesIn(Folder()), ElementsAre("Quintarel.GraphicsOptions.json"));

    // The first run fits the graphics to the display at hand, the field of view included.
    GraphicsOptions& graphics = *GraphicsOptions::Instance();
    EXPECT_FLOAT_EQ(graphics.FieldOfView().Value(), GraphicsOptions::DEFAULT_FIELD_OF_VIEW);
    EXPECT_EQ(graphics.Resolution().Value(), glm::ivec2(2560, 1440));
    EXPECT_EQ(graphics.Quality().Value(), 2);
    EXPECT_EQ(graphics.VSyncMode().Value(), 1);
    EXPECT_EQ(graphics.FrameRateCap().Value(), 120);
    EXPECT_EQ(graphics.FullscreenMode().Value(), FullScreenMode::ExclusiveFullScreen);
    const nlohmann::json saved = ReadJsonFile(Folder() / "Quintarel.GraphicsOptions.json");
    EXPECT_EQ(saved["_fieldOfView"]["_value"], GraphicsOptions::DEFAULT_FIELD_OF_VIEW);
    EXPECT_EQ(saved["_resolution"]["_value"], nlohmann::json({{"x", 2560}, {"y", 1440}}));
    EXPECT_EQ(DisplaySettings::ScreenMode(), FullScreenMode::ExclusiveFullScreen);

    // The shared base type lets one loop check all four sets. The null check has to stop the test,
    // since the next line uses the pointer.
    for (UserOptions<>* set : std::initializer_list<UserOptions<>*>{
             AudioOptions::Instance(), GameplayOptions::Instance(), &graphics, InputOptions::Instance()}) {
        ASSERT_NE(set, nullptr);
        // This holds for the graphics too: fitting them to the display also saves them, so nothing
        // is left to save.
        EXPECT_FALSE(set->IsChanged());
    }
    EXPECT_FALSE(GameplayOptions::Instance()->AutoReloadOnDry().Value());
    EXPECT_FLOAT_EQ(InputOptions::Instance()->MouseSensitivity().Value(), CONTENT_SENSITIVITY);
    EXPECT_TRUE(InputOptions::Instance()->AutoRun().Value());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(OptionStartUpTest, TheStartUpHooksMakeEverySetAndBindTheVolumesToTheMixer) {
    // The three volumes cover full, half and silent, which become 0, about -13.86 and about
    // -138.16 decibels below.
    Put(Folder() / "Quintarel.AudioOptions.json",
        R"({"_masterVolume": {"_value": 1.0}, "_musicVolume": {"_value": 0.5}, "_uiVolume": {"_value": 0.0}})");
    engine::StartupHooks::RunAll();
    ASSERT_NE(AudioOptions::Instance(), nullptr);
    ASSERT_NE(GameplayOptions::Instance(), nullptr);
    ASSERT_NE(GraphicsOptions::Instance(), nullptr);
    ASSERT_NE(InputOptions::Instance(), nullptr);

    // The audio service's mixer follows the volumes, whichever start-up hook ran first.
    ASSERT_NE(AudioManager::Instance(), nullptr);
    engine::AudioMixer* mixer = AudioManager::Instance()->AudioMixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_FLOAT_EQ(*mixer->GetFloat("MasterVolume"), 0.0f);
    EXPECT_NEAR(*mixer->GetFloat("MusicVolume"), -13.8629f, 1e-3f);
    EXPECT_NEAR(*mixer->GetFloat("UIVolume"), -138.155f, 1e-2f);
    // Neither saved nor applied: setting the value is enough to move the mixer.
    AudioOptions::Instance()->EffectsVolume().SetValue(0.5f);
    EXPECT_NEAR(*mixer->GetFloat("EffectsVolume"), -13.8629f, 1e-3f);
}

TEST(MixerVolumes, VolumesBecomeDecibelsByTheNaturalLogarithm) {
    // Between 0.001 and 1 the result is 20 times the natural logarithm, so 0.5 gives 20 *
    // -0.693147 = -13.8629 and 0.1 gives -46.0517. Volumes below 0.001, zero and negative ones
    // included, give the same -138.155 as 0.001 itself, so the logarithm of zero never comes up; 2
    // gives the same 0 as 1.
    const std::pair<float, float> cases[] = {{1.0f, 0.0f},      {0.5f, -13.8629f},  {0.001f, -138.155f},
                                             {0.0f, -138.155f}, {-1.0f, -138.155f}, {2.0f, 0.0f},
                                             {0.1f, -46.0517f}};
    for (const auto& [volume, db] : cases)
        EXPECT_NEAR(MixerVolumes::GetDBForVolume(volume), db, 1e-3f) << volume;
}

TEST_F(OptionSetTest, EditsMarkTheSetOnceAndSavingOrRevertingClearsThem) {
    CreateAll();
    InputOptions& input = *InputOptions::Instance();
    std::vector<bool> changed;
    // Records the changes of the flag, not the edits, so its list shows how often the set went
    // from clean to changed and back.
    input.Changed.Add([&](bool c) { changed.push_back(c); });
    const fs::path file = Folder() / "Quintarel.InputOptions.json";

    // The content default is already true.
    input.AutoRun().SetValue(true);
    EXPECT_FALSE(input.IsChanged()) << "the current value again is no edit";
    input.SaveToFileAndApply();
    EXPECT_FALSE(fs::exists(file)) << "nothing to save writes nothing";

    input.AutoRun().SetValue(false);
    input.MouseSensitivity().SetValue(0.9f);
    input.SaveToFileAndApply();
    // Two edits gave a single true, because the set was already marked at the second one; the
    // false came from saving.
    EXPECT_THAT(changed, ElementsAre(true, false));
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadJsonFile(file)["_autoRun"]["_value"], false);

    // Restoring the defaults is an edit; reverting takes the saved values back and tells the subscribers.
    std::vector<float> sensitivities;
    input.MouseSensitivity().Changed.Add([&](const float& v) { sensitivities.push_back(v); });
    // Goes back to the content's values, sensitivity 0.25 and auto-run on, not to those in the
    // code.
    input.RestoreDefaults();
    EXPECT_TRUE(input.IsChanged());
    EXPECT_TRUE(input.AutoRun().Value());
    // Drops the unsaved restoring: the file still holds 0.9 and auto-run off from the save above.
    input.LoadFromFileAndApply();
    EXPECT_FALSE(input.IsChanged());
    EXPECT_FALSE(input.AutoRun().Value());
    // The 0.25 was reported by restoring the defaults, the 0.9 by reading the file back.
    EXPECT_THAT(sensitivities, ElementsAre(CONTENT_SENSITIVITY, 0.9f));
    EXPECT_THAT(changed, ElementsAre(true, false, true, false));
}

TEST_F(OptionSetTest, ASavedFileWinsAndWhatItLacksKeepsTheContentDefaults) {
    Put(Folder() / "Quintarel.InputOptions.json", R"({"_invertMouse": {"_value": false}})");
    // The full-screen mode is nested twice: the outer "_value" belongs to the option, the inner
    // one to the enum, where 3 is Windowed. The file leaves out the field of view on purpose.
    Put(Folder() / "Quintarel.GraphicsOptions.json",
        R"({"_resolution": {"_value": {"x": 1280, "y": 720}}, "_fullscreenMode": {"_value": {"_value": 3}}})");
    CreateAll();
    EXPECT_FALSE(InputOptions::Instance()->InvertMouse().Value());
    EXPECT_TRUE(InputOptions::Instance()->AutoRun().Value());
    GraphicsOptions& graphics = *GraphicsOptions::Instance();
    // The code's own default is 0: a file from before the field existed must not give a blind camera.
    EXPECT_FLOAT_EQ(graphics.FieldOfView().Value(), CONTENT_FIELD_OF_VIEW);
    // Creating the set also applied it, so the saved size has reached the display without a
    // further call.
    EXPECT_EQ(DisplaySettings::Width(), 1280);
    EXPECT_EQ(DisplaySettings::ScreenMode(), FullScreenMode::Windowed);
    EXPECT_THAT(FilesIn(Folder()),
                UnorderedElementsAre("Quintarel.InputOptions.json", "Quintarel.GraphicsOptions.json"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(OptionSetTest, ABrokenFileIsMovedAsideAndTheSetStartsAsOnTheFirstRun) {
    // An empty file, an object cut off in the middle, valid JSON that is no object, and text that
    // is no JSON.
    const char* broken[] = {"", "{\"_invertMouse\": {\"_value\": tr", "[1, 2]", "not json at all"};
    for (const char* text : broken) {
        // Every round shares one data folder and one log, so leftovers would spoil the counts
        // below.
        fs::remove_all(Folder());
        log.Clear();
        Put(Folder() / "Quintarel.InputOptions.json", text);
        Put(Folder() / "Quintarel.GraphicsOptions.json", text);
        CreateAll();
        // True is the content's default; the cut-off text must not have changed it.
        EXPECT_TRUE(InputOptions::Instance()->InvertMouse().Value()) << text;
        EXPECT_FLOAT_EQ(GraphicsOptions::Instance()->FieldOfView().Value(), GraphicsOptions::DEFAULT_FIELD_OF_VIEW)
            << text;
        EXPECT_EQ(GraphicsOptions::Instance()->Resolution().Value(), glm::ivec2(2560, 1440)) << text;
        // The broken copies stay beside the new graphics file, which the first-run path wrote.
        std::vector<std::string> files = FilesIn(Folder());
        // Two broken copies and one new graphics file make three. The input set writes no file of
        // its own on a first run.
        EXPECT_EQ(files.size(), 3u) << text;
        EXPECT_EQ(
            std::count_if(files.begin(), files.end(),
                          [](const std::string& f) { return f.find(".json.broken-") != std::string::npos; }),
            2)
            << text;
        // The warning names the path the player knows, not only the renamed copy.
        EXPECT_TRUE(log.Contains((Folder() / "Quintarel.InputOptions.json").string(), LogLevel::Warning)) << text;
        EXPECT_TRUE(ReadJsonFile(Folder() / "Quintarel.GraphicsOptions.json").is_object()) << text;
    }
}

TEST_F(OptionSetTest, FilesUnderTheOldNamesAreTakenOverAndTheFullNameWins) {
    // Kept as a string so that the file can be compared with it byte for byte after the takeover.
    const std::string today = testing_support::FileBytes(testing_support::FixturesFolder() / "options" / "valid.json");
    const std::string oldInput = R"({"_invertMouse": {"_value": false}})";
    Put(Folder() / "GraphicsOptions.json", today);
    // Both names: the full name wins and the old file is left as it is.
    Put(Folder() / "InputOptions.json", oldInput);
    Put(Folder() / "Quintarel.InputOptions.json", R"({"_autoRun": {"_value": false}})");
    CreateAll();

    GraphicsOptions& graphics = *GraphicsOptions::Instance();
    EXPECT_EQ(graphics.Resolution().Value(), glm::ivec2(1920, 1080));
    EXPECT_EQ(graphics.FrameRateCap().Value(), 60);
    EXPECT_EQ(graphics.FullscreenMode().Value(), FullScreenMode::Windowed);
    EXPECT_FLOAT_EQ(graphics.FieldOfView().Value(), 72.5f);
    EXPECT_FALSE(graphics.IsChanged());
    // The contents arrive under the full name unchanged, so taking a file over does not write it
    // out again in another form.
    EXPECT_EQ(testing_support::FileBytes(Folder() / "Quintarel.GraphicsOptions.json"), today);
    EXPECT_TRUE(log.Contains((Folder() / "Quintarel.GraphicsOptions.json").string(), LogLevel::Info));

    EXPECT_TRUE(InputOptions::Instance()->InvertMouse().Value()) << "the content default, not the old file";
    EXPECT_FALSE(InputOptions::Instance()->AutoRun().Value());
    EXPECT_EQ(testing_support::FileBytes(Folder() / "InputOptions.json"), oldInput);
    // Neither name: the first run's defaults, and the new name only where the first run writes.
    EXPECT_THAT(FilesIn(Folder()), UnorderedElementsAre("Quintarel.GraphicsOptions.json", "InputOptions.json",
                                                        "Quintarel.InputOptions.json"));
    EXPECT_FALSE(AudioOptions::Instance()->IsChanged());
    // The takeover notice is the only entry: an old file that loses to the full name is passed
    // over without a word.
    EXPECT_EQ(log.Entries().size(), 1u);

    // The taken-over file is the set's from now on: saving writes it, nothing brings the old name back.
    graphics.FrameRateCap().SetValue(144);
    graphics.SaveToFileAndApply();
    // Plays the next start, so the 144 has to come from the file just saved.
    CreateAll();
    EXPECT_EQ(GraphicsOptions::Instance()->FrameRateCap().Value(), 144);
    EXPECT_FALSE(fs::exists(Folder() / "GraphicsOptions.json"));
}

TEST_F(OptionSetTest, NoBadFileStopsTheStartOrLosesThePlayersBytes) {
    const fs::path file = Folder() / "Quintarel.GraphicsOptions.json";
    // The shared bad files are joined by this suite's own fixtures, so a new fixture in the
    // "options" folder is picked up without touching the test.
    std::vector<testing_support::BadFile> files = testing_support::BadJsonFiles();
    for (auto& own : testing_support::FixtureFiles("options")) files.push_back(std::move(own));
    // Nesting this deep can exhaust the stack of a recursive reader. It sits inside one option,
    // next to a quality that is fine.
    files.push_back({"resolution nested 100,000 deep",
                     R"({"_quality": {"_value": 2}, "_resolution": {"_value": )" + testing_support::NestedJson(100000) +
                         "}}"});
    for (const auto& bad : files) {
        SCOPED_TRACE(bad.name);
        fs::remove_all(Folder());
        Put(file, bad.bytes);
        log.Clear();
        GraphicsOptions::CreateInstance();
        GraphicsOptions& graphics = *GraphicsOptions::Instance();
        // The one good file among the fixtures serves as a control: it must load without a log
        // entry, and the checks for bad files do not apply to it.
        if (bad.name == "valid.json") {
            EXPECT_TRUE(log.Entries().empty());
            EXPECT_EQ(graphics.Quality().Value(), 2);
            continue;
        }
        // One entry per file, however much is wrong with it; more would bury the useful line.
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(file.string(), LogLevel::Warning));
        EXPECT_TRUE(testing_support::BytesKept(file, bad.bytes));
        // Whatever was read applies as a picture the display can show.
        EXPECT_GE(graphics.FieldOfView().Value(), GraphicsOptions::MIN_FOV);
        EXPECT_LE(graphics.FieldOfView().Value(), GraphicsOptions::MAX_FOV);
        // Having a name serves as the check that the mode is one of the enum's own.
        EXPECT_FALSE(engine::FullScreenModeName(graphics.FullscreenMode().Value()).empty());
        EXPECT_GT(DisplaySettings::Width(), 0);
    }
}

TEST_F(OptionSetTest, AValueTheSetCannotUseCostsOnlyThatOption) {
    struct Case {
        const char* fixture;
        const char* option;
    };
    // Each fixture spoils the one option named beside it and leaves the resolution and the
    // vertical sync readable.
    const Case cases[] = {
        {"wrong-type-quality.json", "_quality"},
        {"integer-too-large.json", "_frameRateCap"},
        {"integer-beyond-any.json", "_fullscreenMode"},
        {"number-beyond-float.json", "_fieldOfView"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        fs::remove_all(Folder());
        Put(Folder() / "Quintarel.GraphicsOptions.json",
            testing_support::FileBytes(testing_support::FixturesFolder() / "options" / c.fixture));
        log.Clear();
        GraphicsOptions::CreateInstance();
        GraphicsOptions& graphics = *GraphicsOptions::Instance();
        // Matches part of the message text, so rewording the warning means changing this line too.
        EXPECT_TRUE(log.Contains(fmt::format("the option '{}' keeps its value", c.option), LogLevel::Warning));
        EXPECT_EQ(graphics.Resolution().Value(), glm::ivec2(1920, 1080)) << "the other options are read";
        EXPECT_EQ(graphics.VSyncMode().Value(), 1);
    }
}

TEST_F(OptionSetTest, ApplyingNeverSetsANullScreenOrANullFieldOfView) {
    struct Case {
        glm::ivec2 resolution;
        float fov;
        // A plain number, cast only when it is set, so the table can hold modes the enum lacks,
        // such as 9.
        int mode;
        // From here on the members hold what is expected after applying; those above are what is
        // set.
        glm::ivec2 screen;
        float appliedFov;
        FullScreenMode appliedMode;
    };
    constexpr float FALLBACK = GraphicsOptions::DEFAULT_FIELD_OF_VIEW;
    // One null side is enough to refuse a resolution, so 1280 by 0 gives the display's 2560 by
    // 1440. A field of view that is zero, negative or not a number falls back on the default,
    // while 120 and 30 are brought to the nearest limit and 72.5 stays. The unknown mode 9 becomes
    // exclusive full screen.
    const Case cases[] = {
        {{0, 0}, 0.0f, 0, {2560, 1440}, FALLBACK, FullScreenMode::ExclusiveFullScreen},
        {{1280, 0}, -5.0f, 1, {2560, 1440}, FALLBACK, FullScreenMode::FullScreenWindow},
        {{1280, 720},
         std::numeric_limits<float>::quiet_NaN(),
         3,
         {1280, 720},
         FALLBACK,
         FullScreenMode::Windowed},
        {{1920, 1080}, 120.0f, 9, {1920, 1080}, GraphicsOptions::MAX_FOV, FullScreenMode::ExclusiveFullScreen},
        {{1920, 1080}, 30.0f, 2, {1920, 1080}, GraphicsOptions::MIN_FOV, FullScreenMode::MaximizedWindow},
        {{1920, 1080}, 72.5f, 0, {1920, 1080}, 72.5f, FullScreenMode::ExclusiveFullScreen},
    };
    CreateAll();
    GraphicsOptions& graphics = *GraphicsOptions::Instance();
    for (const Case& c : cases) {
        graphics.Resolution().SetValue(c.resolution);
        graphics.FieldOfView().SetValue(c.fov);
        graphics.FullscreenMode().SetValue(static_cast<FullScreenMode>(c.mode));
        // Setting the values has marked the set, so the flag is cleared here; if it is up after
        // Apply, Apply raised it.
        graphics.SetIsChanged(false);
        graphics.Apply();
        EXPECT_EQ(glm::ivec2(DisplaySettings::Width(), DisplaySettings::Height()), c.screen) << c.fov;
        EXPECT_FLOAT_EQ(graphics.FieldOfView().Value(), c.appliedFov) << c.fov;
        EXPECT_EQ(DisplaySettings::ScreenMode(), c.appliedMode) << c.mode;
        EXPECT_FALSE(graphics.IsChanged()) << "mending on apply is no edit";
    }
    // Five of the six rows need mending but only four warnings are counted, so not every mended
    // row brings one.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);

    // Minus one is a legal cap and reaches the display as it is; the three values here are not
    // mended alike.
    graphics.FrameRateCap().SetValue(-1);
    graphics.VSyncMode().SetValue(0);
    graphics.Quality().SetValue(7);
    graphics.Apply();
    EXPECT_EQ(DisplaySettings::TargetFrameRate(), -1);
    EXPECT_EQ(DisplaySettings::VSyncCount(), 0);
    EXPECT_EQ(DisplaySettings::QualityLevel(), 2) << "clamped to the last of the three levels";
}

// ---- the display settings the graphics options apply to ----

namespace {

// Keeps every call in order: the last element is the latest state, and the size tells how often
// the settings were passed on. Quality arrives through a call of its own and is kept apart.
class RecordingDisplay final : public engine::IDisplayBackend {
public:
    void Apply(const engine::DisplayState& state) override { states.push_back(state); }
    void ApplyQualityLevel(int level, bool expensive) override { quality.emplace_back(level, expensive); }
    std::vector<engine::DisplayState> states;
    std::vector<std::pair<int, bool>> quality;
};

}  // namespace

TEST(DisplaySettings, KeepsWhatIsSetWithinItsLimitsAndTellsTheBackEnd) {
    RecordingDisplay display;
    auto runtime = std::make_unique<engine::Runtime>();
    DisplaySettings::SetBackend(&display);
    ASSERT_EQ(display.states.size(), 1u) << "a new back end gets the state at once";

    DisplaySettings::SetResolution(1600, 900, FullScreenMode::Windowed);
    // Above the limit, so it is brought down to MAX_VSYNC_COUNT rather than refused.
    DisplaySettings::SetVSyncCount(9);
    DisplaySettings::SetTargetFrameRate(144);
    // The level is raised to 0, the lowest, while the flag is passed on as given.
    DisplaySettings::SetQualityLevel(-3, false);
    // The modes end at 3, so 4 is the first value outside the enum. A bad mode throws here,
    // whereas numbers out of range are clamped.
    EXPECT_THROW(DisplaySettings::SetResolution(800, 600, static_cast<FullScreenMode>(4)),
                 std::invalid_argument);
    EXPECT_THROW(DisplaySettings::SetQualityNames({}), std::invalid_argument);
    // A copy, because later calls append to the vector and may move its elements.
    const engine::DisplayState last = display.states.back();
    EXPECT_EQ(last.width, 1600);
    EXPECT_EQ(last.height, 900);
    EXPECT_EQ(last.mode, FullScreenMode::Windowed);
    EXPECT_EQ(last.vSyncCount, DisplaySettings::MAX_VSYNC_COUNT);
    EXPECT_EQ(last.targetFrameRate, 144);
    EXPECT_EQ(display.quality.back(), std::make_pair(0, false));
    // One state on attaching, then one each for resolution, vertical sync and frame rate; the
    // quality level is not among them.
    EXPECT_EQ(display.states.size(), 4u) << "the refused mode applied nothing";

    // With no list given, the display's own size becomes the only resolution on offer.
    DisplaySettings::SetDisplay({3840, 2160, 60}, {});
    EXPECT_EQ(DisplaySettings::Resolutions(), (std::vector<engine::Resolution>{{3840, 2160, 60}}));
    // A size of zero stands for that of the display.
    DisplaySettings::SetResolution(0, 0, FullScreenMode::FullScreenWindow);
    EXPECT_EQ(display.states.back().width, 3840);
    EXPECT_EQ(display.states.back().height, 2160);
    EXPECT_EQ(engine::FullScreenModeName(FullScreenMode::MaximizedWindow), "MaximizedWindow");

    // The back end lives on this test's stack, so the settings must let go of it before it is
    // gone.
    DisplaySettings::SetBackend(nullptr);
    DisplaySettings::ResetToDefaults();
    EXPECT_EQ(DisplaySettings::QualityNames(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(DisplaySettings::QualityLevel(), 1);

    // The settings belong to the runtime: once it is gone readers get the defaults and setting
    // changes nothing.
    DisplaySettings::SetTargetFrameRate(30);
    // The 30 set just above goes with the runtime, so the -1 read next is the default again.
    runtime.reset();
    EXPECT_EQ(DisplaySettings::TargetFrameRate(), -1);
    DisplaySettings::SetTargetFrameRate(30);
    EXPECT_EQ(DisplaySettings::TargetFrameRate(), -1);
}
