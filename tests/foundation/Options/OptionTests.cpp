/*
 * Exercises options saved as JSON, from a single option's change events and boxed access up to a
 * whole set written, read back and restored to shipped defaults. SampleOptions supplies the set
 * under test, and the file fixture works out where that set is stored below the test's data
 * folder. The file cases change options through the set's accessors, save or load, then compare
 * text, values, events and log lines. Content is cached, so the defaults case resets the cache
 * before it ships another file.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "foundation/Options/UserOptions.h"
#include "tests/support/ContentFolder.h"

using engine::Color;
using engine::LogLevel;
using testing::ElementsAre;
using testing_support::EventRecorder;
namespace fs = std::filesystem;

namespace sample {

enum class Weather : int32_t { Clear, Rain, Fog };

// One option of every value kind the sets use, in a namespace, so its file name shows the full type name.
class SampleOptions final : public UserOptions<SampleOptions> {
    // The names listed here, underscores included, appear as the keys in REFERENCE_FILE in this
    // same order, so renaming or reordering one changes the file format.
    CAMPER_OPTIONS(SampleOptions, _volume, _count, _enabled, _tint, _size, _weather)

public:
    Option<float>& Volume() { return _volume; }
    Option<int32_t>& Count() { return _count; }
    Option<bool>& Enabled() { return _enabled; }
    Option<Color>& Tint() { return _tint; }
    Option<glm::ivec2>& Size() { return _size; }
    Option<EquatableEnum<sample::Weather>>& Sky() { return _weather; }

private:
    // These starting values matter to the tests: with no content shipped a set keeps them, so 3
    // for _count, white for _tint and (0, 0) for _size are expected below.
    Option<float> _volume{1.0f};
    Option<int32_t> _count{3};
    Option<bool> _enabled{true};
    Option<Color> _tint{Color::White};
    Option<glm::ivec2> _size{glm::ivec2(0, 0)};
    Option<EquatableEnum<sample::Weather>> _weather{sample::Weather::Clear};
};

}  // namespace sample

CAMPER_REGISTER_TYPE(sample::SampleOptions)

using sample::SampleOptions;
using sample::Weather;

namespace {

// Reads in binary so the comparison with REFERENCE_FILE covers the line endings too. A file that
// cannot be opened gives an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What SampleOptions with the values below writes: four spaces, members in declaration order, floats as the
// shortest decimal that reads back the same.
constexpr std::string_view REFERENCE_FILE = R"({
    "_volume": {
        "_value": 0.35
    },
    "_count": {
        "_value": -2
    },
    "_enabled": {
        "_value": false
    },
    "_tint": {
        "_value": {
            "r": 1.0,
            "g": 0.5,
            "b": 0.25,
            "a": 0.1
        }
    },
    "_size": {
        "_value": {
            "x": 1920,
            "y": 1080
        }
    },
    "_weather": {
        "_value": {
            "_value": 2
        }
    }
}
)";

}  // namespace

TEST(Option, AWriteChangesAndRaisesOnlyWhenTheValueDiffers) {
    Option<float> volume(0.5f);
    EventRecorder rec;
    volume.OptionChanged.Add([&] { rec.Record("OptionChanged"); });
    volume.Changed.Add([&](const float& v) { rec.Record("Changed", v); });
    volume.SetValue(0.5f);
    volume.SetValue(0.25f);
    // NaN compares unequal to itself, so a plain comparison would raise events on each write of
    // it. The second NaN must count as no change, which leaves two pairs of events from four
    // writes: one for 0.25 and one for the first NaN.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    volume.SetValue(nan);
    volume.SetValue(nan);
    EXPECT_THAT(rec.Lines(), ElementsAre("OptionChanged", "Changed(0.25)", "OptionChanged", "Changed(nan)"));
    EXPECT_TRUE(std::isnan(static_cast<float>(volume)));

    Option<Color> tint(Color::White);
    int tintChanges = 0;
    tint.OptionChanged.Add([&] { ++tintChanges; });
    // Equal to Color::White in all four channels, so it raises nothing; the write after it differs
    // in alpha alone and makes the count 1. Size and weather follow the same pattern, an equal
    // write and then a differing one.
    tint.SetValue(Color(1, 1, 1, 1));
    tint.SetValue(Color(1, 1, 1, 0.5f));
    Option<glm::ivec2> size(glm::ivec2(4, 3));
    int sizeChanges = 0;
    size.OptionChanged.Add([&] { ++sizeChanges; });
    size.SetValue({4, 3});
    size.SetValue({4, 4});
    Option<EquatableEnum<Weather>> weather(Weather::Rain);
    int weatherChanges = 0;
    weather.OptionChanged.Add([&] { ++weatherChanges; });
    weather.SetValue(Weather::Rain);
    weather.SetValue(Weather::Fog);
    EXPECT_EQ(tintChanges, 1);
    EXPECT_EQ(sizeChanges, 1);
    EXPECT_EQ(weatherChanges, 1);
}

TEST(Option, ABoxedValueMustBeOfTheOptionsOwnType) {
    Option<int32_t> count(1);
    IOption& boxed = count;
    EXPECT_EQ(std::any_cast<int32_t>(boxed.BoxedValue()), 1);
    boxed.SetBoxedValue(std::any(int32_t(7)));
    EXPECT_EQ(count.Value(), 7);
    // A float is refused even though 7.0 would fit an int32_t exactly: the boxed type must match,
    // with no conversion. An empty box throws as well, and neither attempt disturbs the stored 7.
    EXPECT_THROW(boxed.SetBoxedValue(std::any(7.0f)), std::invalid_argument);
    EXPECT_THROW(boxed.SetBoxedValue(std::any()), std::invalid_argument);
    EXPECT_EQ(count.Value(), 7);
}

class OptionFileTest : public ContentFolderTest {
protected:
    fs::path File() const { return DataDir() / "Options" / "sample.SampleOptions.json"; }
};

TEST_F(OptionFileTest, ASetIsWrittenAsOneObjectOfValueMembersInDeclarationOrder) {
    SampleOptions options;
    options.Volume().SetValue(0.35f);
    options.Count().SetValue(-2);
    options.Enabled().SetValue(false);
    options.Tint().SetValue(Color(1.0f, 0.5f, 0.25f, 0.1f));
    options.Size().SetValue({1920, 1080});
    options.Sky().SetValue(Weather::Fog);
    EXPECT_EQ(options.SavePath(), File());
    ASSERT_TRUE(options.SaveToFile());
    EXPECT_EQ(Slurp(File()), REFERENCE_FILE);

    // A second set starts from the code's own values, so matching text proves that loading brought
    // back all six options.
    SampleOptions read;
    ASSERT_TRUE(read.LoadFromFile());
    EXPECT_EQ(read.ToFileText(), REFERENCE_FILE);
    EXPECT_FALSE(read.IsChanged()) << "taking the file's values is no edit";
}

TEST_F(OptionFileTest, MembersAFileLacksOrHoldsOfTheWrongKindKeepTheirValues) {
    // An ofstream creates no folders, so the parent must exist before the file is written.
    fs::create_directories(File().parent_path());
    std::ofstream(File()) << R"({
        "_volume": {"_value": "loud"},
        "_count": {"_value": 4.5},
        "_tint": {"_value": {"g": 0.0}},
        "_size": {"_value": {"x": 640, "y": "tall"}},
        "_weather": {"_value": {"_value": 1}},
        "_unknown": {"_value": 1}
    })";
    SampleOptions options;
    // Set away from the code's 1.0 before loading, to show that a bad member keeps the current
    // value instead of returning to the initial one. The handlers are added afterwards, so they
    // count what loading does and not this write.
    options.Volume().SetValue(0.8f);
    int volumeChanges = 0, tintChanges = 0;
    options.Volume().Changed.Add([&](const float&) { ++volumeChanges; });
    options.Tint().Changed.Add([&](const Color&) { ++tintChanges; });
    ASSERT_TRUE(options.LoadFromFile());
    EXPECT_FLOAT_EQ(options.Volume().Value(), 0.8f);
    EXPECT_EQ(options.Count().Value(), 3);
    EXPECT_TRUE(options.Enabled().Value());
    EXPECT_EQ(options.Tint().Value(), Color(1, 0, 1, 1)) << "a colour missing channels keeps them";
    // The x of 640 is readable, yet it is not taken because y is not: a size is accepted whole or
    // left alone, unlike a colour, which is merged channel by channel.
    EXPECT_EQ(options.Size().Value(), glm::ivec2(0, 0));
    EXPECT_EQ(options.Sky().Value(), Weather::Rain);
    EXPECT_EQ(volumeChanges, 0);
    EXPECT_EQ(tintChanges, 1) << "subscribers follow what loading changed";
    // Three options of the wrong kind (_volume, _count, _size) and one unknown member account for
    // the four. The absent _enabled and the partial colour add none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(log.Contains(File().string() + "': the option '_volume' keeps its value"));
    EXPECT_TRUE(log.Contains(File().string() + "': members that name no option are left alone: \"_unknown\"."));
}

TEST_F(OptionFileTest, ShippedDefaultsComeFromContentOrElseFromTheCode) {
    SampleOptions::CreateInstance();
    EXPECT_EQ(SampleOptions::Instance()->Count().Value(), 3);
    EXPECT_FALSE(fs::exists(File())) << "only a set that records something on its first run writes";
    EXPECT_TRUE(log.Entries().empty());

    // Content is read once per run: each case starts a fresh cache.
    engine::Resources::Reset();
    Write("Options/Renamed.json", R"({"$type": "SampleOptions", "_count": {"_value": 12}})");
    SampleOptions options;
    options.RestoreDefaults();
    EXPECT_EQ(options.Count().Value(), 12) << "the first set of the type in the folder, whatever its name";
    // Restoring moved the count from 3 to 12 and counts as an edit, whereas loading the set's own
    // file does not.
    EXPECT_TRUE(options.IsChanged());

    engine::Resources::Reset();
    // Options/Renamed.json is still there, so both files now offer defaults and the 9 can come
    // only from the name match.
    Write("Options/SampleOptions.json", R"({"$type": "SampleOptions", "_count": {"_value": 9}})");
    options.RestoreDefaults();
    EXPECT_EQ(options.Count().Value(), 9) << "the asset named after the set comes first";
}

TEST_F(OptionFileTest, FileNamesStayInTheirFolderWhateverTheTypeName) {
    struct Case {
        const char* name;
        const char* file;
    };
    // Separators, angle brackets, commas and spaces become one underscore apiece, so "Set<int, 2>"
    // ends in "__2_". A name that starts with a dot gets an underscore in front: "../Escape" turns
    // into ".._Escape" and then "_.._Escape". Inner dots stay, and an empty name still yields a
    // usable one.
    const Case cases[] = {
        {"AudioOptions", "AudioOptions"},
        {"game.InputOptions", "game.InputOptions"},
        {"../Escape", "_.._Escape"},
        {"a/b\\c", "a_b_c"},
        {"Set<int, 2>", "Set_int__2_"},
        {"", "_"},
        {".", "_."},
        {"..", "_.."},
    };
    for (const Case& c : cases) EXPECT_EQ(UserOptionsUtility::SafeFileName(c.name), c.file) << c.name;
    EXPECT_EQ(UserOptionsUtility::FullTypeName(typeid(SampleOptions)), "sample.SampleOptions");
}
