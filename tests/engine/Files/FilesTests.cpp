/*
 * Checks the file layer from the bottom up: where the persistent folder is, which relative paths
 * may enter it, how files are replaced, read and moved aside, and how JSON text is parsed within
 * limits. Small helpers write and read raw bytes without the code under test, so its results are
 * judged independently. The tests work in the fixture's data folder and count both the files there
 * and the entries in the fixture's log. Missing, broken and unreadable files are kept apart, since
 * each has its own outcome.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Files/AtomicFile.h"
#include "engine/Files/JsonText.h"
#include "engine/Files/PersistentData.h"
#include "engine/Files/RelativePath.h"
#include "tests/support/BadFiles.h"
#include "tests/support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;
using testing::ElementsAre;
using testing_support::EngineTest;
using testing_support::BadJsonFiles;
using testing_support::NestedJson;

namespace {

// Binary mode and an explicit length let NUL bytes through unchanged. The parent folder has to
// exist already.
void Put(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A file that cannot be opened gives an empty string, so an expected non-empty text also proves
// that the file is there.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The iterator promises no order, so the names are sorted to make exact comparisons possible.
// Subfolders are listed too, but not entered.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Goes through subfolders as well, because a write may have been aimed at one of them.
bool AnyTemporaryFileUnder(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) return true;
    return false;
}

// The effective user id is the one that counts for file permissions.
bool IsRoot() {
    return ::geteuid() == 0;
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The text is copied, because the pointer from getenv may no longer hold once the variable
        // is changed below.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An empty _old means the variable was not set before, which is different from being set to an
    // empty text, so it is unset again.
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Kept as a pointer and read again in the destructor, so the name has to outlive the object.
    // String literals do.
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

// Several tests expect an exact list of names in DataDir, so nothing else may leave files there.
class Files : public EngineTest {};

// ---------------------------------------------------------------- persistent folder

TEST_F(Files, FolderPrefersTheOverrideThenXdgThenHome) {
    // A null pointer unsets the variable and an empty string sets it to nothing; the rows use both
    // for the override.
    struct Case {
        const char* override;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // An empty override counts as none. A relative XDG path is passed over as well, so the third
    // row falls through to the default below HOME.
    const Case cases[] = {
        {"/srv/run", "/xdg", "/home/ada", "/srv/run"},
        {"", "/xdg", "/home/ada", "/xdg/camper"},
        {nullptr, "relative/xdg", "/home/ada", "/home/ada/.local/share/camper"},
        {nullptr, nullptr, "/home/ada", "/home/ada/.local/share/camper"},
    };
    for (const Case& c : cases) {
        ScopedEnv o("PERSISTENT_DATA_DIR", c.override), x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        // Writing a null char pointer to a stream is undefined, so the unset case gets a text of
        // its own.
        EXPECT_EQ(PersistentData::Folder(), c.expected) << (c.override ? c.override : "(unset)");
    }
    // The three guards have restored the environment by now, so the fixture's own folder is back.
    EXPECT_EQ(PersistentData::Folder(), DataDir());
}

TEST(RelativePathTest, OneSpellingInsideTheFolderOrAFault) {
    using Fault = RelativePath::Fault;
    struct Case {
        const char* path;
        const char* normal;
        Fault fault;
    };
    // Single dots, doubled slashes and a trailing slash are tidied away. A part that is exactly
    // two dots is refused even where the path would end up inside, as in a/../b, while names that
    // merely contain dots pass.
    for (const Case& c : {
             Case{"Audio/x.wav", "Audio/x.wav", Fault::None},
             Case{"./Audio//x.wav/", "Audio/x.wav", Fault::None},
             Case{"a/./b/.", "a/b", Fault::None},
             Case{".", "", Fault::None},  // the folder itself
             Case{"./", "", Fault::None},
             Case{"..x/x..", "..x/x..", Fault::None},
             // A backslash is part of a name on this file system, so "..\x" stays inside.
             Case{"a\\b", "a\\b", Fault::None},
             Case{"..\\x", "..\\x", Fault::None},
             Case{"", "", Fault::Empty},
             Case{"/etc/passwd", "", Fault::Rooted},
             Case{"//x", "", Fault::Rooted},
             Case{"/../x", "", Fault::Rooted},
             Case{"..", "", Fault::LeavesFolder},
             Case{"../x", "", Fault::LeavesFolder},
             Case{"a/..", "", Fault::LeavesFolder},
             Case{"a/../b", "", Fault::LeavesFolder},
             Case{"./a/b/../../..", "", Fault::LeavesFolder},
         }) {
        const RelativePath result = RelativePath::Normalize(c.path);
        EXPECT_EQ(result.path, c.normal) << c.path;
        EXPECT_EQ(result.fault, c.fault) << c.path;
        // The path alone does not tell success from failure: "." gives an empty path without a
        // fault, and a refused path is empty too.
        EXPECT_EQ(static_cast<bool>(result), c.fault == Fault::None) << c.path;
    }
}

TEST_F(Files, PathForStaysInsideTheFolder) {
    EXPECT_EQ(PersistentData::PathFor("Preferences.json"), DataDir() / "Preferences.json");
    EXPECT_EQ(PersistentData::PathFor("Saves/slot1.json"), DataDir() / "Saves" / "slot1.json");
    EXPECT_EQ(PersistentData::PathFor("./Saves//slot1.json"), DataDir() / "Saves" / "slot1.json");
    for (const char* bad : {"", "..", "../x", "Saves/../../x", "a/..", "/etc/passwd"})
        EXPECT_THROW(PersistentData::PathFor(bad), std::invalid_argument) << bad;
    struct Case {
        const char* path;
        const char* message;
    };
    // Each fault has its own message, and it quotes the path as the caller gave it, not the tidied
    // form.
    for (const Case& c : {Case{"", "PersistentData::PathFor: the path is empty"},
                          Case{"/x", "PersistentData::PathFor: '/x' is not a relative path"},
                          Case{"a/../x", "PersistentData::PathFor: 'a/../x' leaves the folder"}}) {
        try {
            PersistentData::PathFor(c.path);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << c.path;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(Files, EnsureFolderMakesTheFolderOrLogsWhyNot) {
    {
        // The temporary path lives until the constructor has returned, and setenv makes its own
        // copy, so the short-lived pointer is enough.
        ScopedEnv dir("PERSISTENT_DATA_DIR", (DataDir() / "a" / "b").c_str());
        EXPECT_TRUE(PersistentData::EnsureFolder());
        EXPECT_TRUE(fs::is_directory(DataDir() / "a" / "b"));
    }
    // A plain file where a folder is needed stops everyone, root included, so this case needs no
    // permissions to be changed.
    Put(DataDir() / "blocker", "x");
    const fs::path blocked = DataDir() / "blocker" / "data";
    ScopedEnv dir("PERSISTENT_DATA_DIR", blocked.c_str());
    EXPECT_FALSE(PersistentData::EnsureFolder());
    EXPECT_TRUE(log.Contains(blocked.string(), LogLevel::Error));
}

// ---------------------------------------------------------------- atomic writes

TEST_F(Files, WriteReplacesTheOldFileAndLeavesNoTemporaryFile) {
    const fs::path path = DataDir() / "save.json";
    for (Durability durability : {Durability::Synced, Durability::Flushed}) {
        // The old text is the longer one, so writing over it in place without cutting it would
        // leave a tail behind.
        Put(path, "old contents that are longer than the new ones");
        ASSERT_TRUE(AtomicFile::Write(path, "new", durability));
        EXPECT_EQ(Slurp(path), "new");
        EXPECT_THAT(Names(DataDir()), ElementsAre("save.json"));
    }
    // Successful writes are silent.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(Files, WriteMakesMissingFoldersKeepsPermissionsAndRoundTripsAnyBytes) {
    const fs::path path = DataDir() / "Photos" / "trip" / "001.bin";
    // Larger than one read buffer, with NUL bytes inside.
    std::string bytes(200 * 1024, 'x');
    // Code that treats the contents as a C string would stop at byte 10. The second NUL lies far
    // enough in to fall into a later read.
    bytes[10] = '\0';
    bytes[150 * 1024] = '\0';
    ASSERT_TRUE(AtomicFile::Write(path, bytes));
    const ReadResult read = AtomicFile::Read(path);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.contents, bytes);

    // The replaced file has to keep the mode it was given, not take on the one a newly made file
    // would get.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(AtomicFile::Write(path, "again"));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Files, FailedWriteKeepsWhatWasThereAndLogsOnce) {
    // Each case runs in the order arrange, write, checkUnchanged, cleanUp. The functions capture
    // by reference, so the paths they use must live as long as the table.
    struct Case {
        const char* name;
        bool needsNonRoot;
        std::function<fs::path()> arrange;  // returns the path to write
        std::function<void()> checkUnchanged;
        std::function<void()> cleanUp;
    };
    const fs::path ro = DataDir() / "readonly";
    const Case cases[] = {
        {"the folder is a file", false,
         [&] {
             Put(DataDir() / "blocker", "keep");
             return DataDir() / "blocker" / "save.json";
         },
         [&] { EXPECT_EQ(Slurp(DataDir() / "blocker"), "keep"); }, [] {}},
        {"the target is a folder", false,
         [&] {
             fs::create_directories(DataDir() / "taken.json");
             Put(DataDir() / "taken.json" / "inside", "keep");
             return DataDir() / "taken.json";
         },
         [&] { EXPECT_EQ(Slurp(DataDir() / "taken.json" / "inside"), "keep"); }, [] {}},
        {"the folder is read-only", true,
         [&] {
             fs::create_directories(ro);
             Put(ro / "save.json", "old");
             // Read and search rights stay, so the old file can still be checked. What is taken
             // away is the right to make or replace entries in the folder.
             fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
             return ro / "save.json";
         },
         [&] { EXPECT_EQ(Slurp(ro / "save.json"), "old"); },
         [&] { fs::permissions(ro, fs::perms::owner_all); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root writes through read-only permissions.
        if (c.needsNonRoot && IsRoot()) continue;
        const fs::path target = c.arrange();
        // Cleared after the arranging, so the single entry expected below comes from this write.
        log.Clear();
        EXPECT_FALSE(AtomicFile::Write(target, "new"));
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(target.string(), LogLevel::Error));
        c.checkUnchanged();
        // The folder gets its rights back within the same round, before the scan below and before
        // later cases run.
        c.cleanUp();
        EXPECT_FALSE(AnyTemporaryFileUnder(DataDir()));
    }
}

// ---------------------------------------------------------------- reading

TEST_F(Files, ReadTellsMissingEmptyUnreadableAndOk) {
    Put(DataDir() / "empty", "");
    Put(DataDir() / "full", "{}");
    Put(DataDir() / "blocker", "x");
    fs::create_directories(DataDir() / "folder");
    Put(DataDir() / "secret", "hidden");
    fs::permissions(DataDir() / "secret", fs::perms::none);

    struct Case {
        const char* name;
        ReadStatus status;
        std::string contents;
    };
    // A path that leads through a plain file counts as Missing, just like a name that does not
    // exist. A folder in the file's place is there but cannot be read as one, so it is Unreadable.
    std::vector<Case> cases = {
        {"missing", ReadStatus::Missing, ""}, {"blocker/inside", ReadStatus::Missing, ""},
        {"empty", ReadStatus::Empty, ""},     {"folder", ReadStatus::Unreadable, ""},
        {"full", ReadStatus::Ok, "{}"},
    };
    // Root reads through missing permissions.
    if (!IsRoot()) cases.push_back({"secret", ReadStatus::Unreadable, ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = AtomicFile::Read(DataDir() / c.name);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.contents, c.contents);
        EXPECT_EQ(r.ok(), c.status == ReadStatus::Ok);
        // The error text is filled for Unreadable alone; Missing and Empty are told by the status.
        EXPECT_EQ(r.error.empty(), c.status != ReadStatus::Unreadable);
    }
}

// ---------------------------------------------------------------- moving aside

TEST_F(Files, MoveAsideNamesTheCopyByTimeAndCountsUpWhenTaken) {
    const fs::path first = DataDir() / "Options.json";
    Put(first, "{broken");
    const fs::path moved = AtomicFile::MoveAside(first, "it is broken");
    EXPECT_EQ(moved.parent_path(), DataDir());
    // The copy keeps the full old name and adds the date and time, so it stays beside its origin
    // and can be matched to it.
    EXPECT_TRUE(
        std::regex_match(moved.filename().string(), std::regex(R"(Options\.json\.broken-\d{8}-\d{6})")))
        << moved;
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(Slurp(moved), "{broken");
    ASSERT_EQ(log.Entries().size(), 1u);
    const LogEntry& warning = log.Entries()[0];
    EXPECT_EQ(warning.level, LogLevel::Warning);
    // The warning has to give the old path, the new path and the caller's reason.
    for (const std::string& part : {first.string(), moved.string(), std::string("it is broken")})
        EXPECT_NE(warning.message.find(part), std::string::npos) << part;

    // Every name the next few seconds can produce is taken twice over, so the copy must count up to -2.
    const fs::path path = DataDir() / "Preferences.json";
    const std::time_t now = std::time(nullptr);
    for (int s = 0; s < 5; ++s) {
        const std::time_t t = now + s;
        // The names taken in advance must carry the same local time as the copy's stamp, or
        // nothing would collide.
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        const std::string base = std::string("Preferences.json.broken-") + stamp;
        Put(DataDir() / base, "older");
        Put(DataDir() / (base + "-1"), "older");
    }
    Put(path, "newest");
    const fs::path counted = AtomicFile::MoveAside(path, "again");
    EXPECT_TRUE(std::regex_match(counted.filename().string(),
                                 std::regex(R"(Preferences\.json\.broken-\d{8}-\d{6}-2)")))
        << counted;
    EXPECT_EQ(Slurp(counted), "newest");
    // Counting up must not cost an earlier copy: each one still has its old contents.
    for (const auto& name : Names(DataDir())) {
        if (name.starts_with("Preferences.json.broken-") && DataDir() / name != counted) {
            EXPECT_EQ(Slurp(DataDir() / name), "older") << name;
        }
    }
}

TEST_F(Files, MoveAsideOfAMissingFileReturnsNothingAndLogs) {
    const fs::path path = DataDir() / "nothing.json";
    // An empty path is the sign of failure, so a caller can test for it without catching anything.
    EXPECT_TRUE(AtomicFile::MoveAside(path, "testing").empty());
    EXPECT_TRUE(log.Contains(path.string(), LogLevel::Error));
    EXPECT_TRUE(Names(DataDir()).empty());
}

// ---------------------------------------------------------------- JSON

TEST_F(Files, ReadJsonMovesABrokenFileAsideAndLogsOnce) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> arrange;
        // Left empty for the folder, which is moved aside like a file but has no bytes to compare.
        std::optional<std::string> keptContents;
    };
    const Case cases[] = {
        {"broken", [](const fs::path& p) { Put(p, R"({"volume": )"); }, R"({"volume": )"},
        {"empty", [](const fs::path& p) { Put(p, ""); }, ""},
        {"folder", [](const fs::path& p) { fs::create_directories(p); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses its own file name, so copies left by earlier cases do not match the
        // prefix searched for below.
        const fs::path path = DataDir() / (std::string(c.name) + ".json");
        c.arrange(path);
        log.Clear();
        EXPECT_FALSE(AtomicFile::ReadJson(path).has_value());
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(path.string()));
        EXPECT_FALSE(fs::exists(path));
        std::vector<fs::path> copies;
        for (const auto& name : Names(DataDir()))
            if (name.starts_with(path.filename().string() + ".broken-")) copies.push_back(DataDir() / name);
        ASSERT_EQ(copies.size(), 1u);
        if (c.keptContents) {
            EXPECT_EQ(Slurp(copies[0]), *c.keptContents);
        }
    }
}

TEST_F(Files, ReadJsonIsSilentForAMissingFileAndCanLeaveABrokenOneInPlace) {
    EXPECT_FALSE(AtomicFile::ReadJson(DataDir() / "missing.json").has_value());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(Names(DataDir()).empty());

    const fs::path broken = DataDir() / "broken.json";
    Put(broken, "[1, 2");
    // With false the broken file stays where it is, and the report is an error rather than the
    // warning that goes with a move.
    EXPECT_FALSE(AtomicFile::ReadJson(broken, false).has_value());
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(broken.string(), LogLevel::Error));
    EXPECT_THAT(Names(DataDir()), ElementsAre("broken.json"));

    const fs::path good = DataDir() / "good.json";
    Put(good, R"({"volume": 0.5})");
    const auto value = AtomicFile::ReadJson(good);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ((*value)["volume"], 0.5);
}

// ---------------------------------------------------------------- JSON text

TEST(JsonTextTest, EveryBadFileIsRefusedWithAReasonAndNothingThrows) {
    for (const auto& bad : BadJsonFiles()) {
        SCOPED_TRACE(bad.name);
        JsonParse parsed;
        // The assignment sits inside the macro so that the result can still be examined after it.
        EXPECT_NO_THROW(parsed = ParseJson(bad.bytes, kPlayerFileDepth));
        // The wrong-type files are valid JSON: their readers refuse them, not the parser.
        if (bad.name.starts_with("wrong-type") || bad.name == "integer-too-large.json") {
            EXPECT_TRUE(parsed) << parsed.error;
        } else {
            EXPECT_FALSE(parsed);
            EXPECT_FALSE(parsed.error.empty());
        }
    }
}

TEST(JsonTextTest, NestingIsCountedOutsideStringsAndLimitedBeforeParsing) {
    struct Case {
        std::string text;
        int depth;
    };
    // In the fourth text only the outer array and the object count, since the other brackets are
    // inside strings: depth 2. In the last one the leading closing brackets do not take the count
    // below zero, so the final opening one gives 1.
    const Case cases[] = {
        {"1", 0},
        {"[]", 1},
        {R"({"a": [1, {"b": []}]})", 4},
        {R"(["[[[[", "\"[[", {"}}}": "{{{"}])", 2},
        {R"(["\\", [0]])", 2},  // an escaped backslash does not escape the quote after it
        {"]]]][", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonNestingDepth(c.text, 1000), c.depth);
    }
    // For player files 64 levels are the last to pass. The same 65 levels that fail next are
    // accepted under the larger limit for content files.
    EXPECT_TRUE(ParseJson(NestedJson(64), kPlayerFileDepth));
    const JsonParse deep = ParseJson(NestedJson(65), kPlayerFileDepth);
    EXPECT_FALSE(deep);
    EXPECT_NE(deep.error.find("64"), std::string::npos);
    EXPECT_TRUE(ParseJson(NestedJson(65), kContentFileDepth));
    EXPECT_EQ(JsonNestingDepth(NestedJson(100000), 10), 11);  // stops counting once past the limit
    // A long string cut short: the reason quotes what was read, but not all of it.
    const JsonParse cut = ParseJson("[\"" + std::string(100000, 'x'), kPlayerFileDepth);
    EXPECT_FALSE(cut);
    EXPECT_LT(cut.error.size(), 300u);
}

TEST(JsonTextTest, PreviewIsShortWhateverTheValue) {
    nlohmann::json big = nlohmann::json::array();
    for (int i = 0; i < 10000; ++i) big.push_back(i);
    const auto deep = ParseJson(NestedJson(200), kContentFileDepth);
    ASSERT_TRUE(deep);
    // A wide array, a deep one and a long string are each too long in a different way, and each
    // must be cut with dots that fit within the 40 characters.
    for (const nlohmann::json& value : {big, *deep.value, nlohmann::json(std::string(500, 'x'))}) {
        const std::string preview = JsonPreview(value, 40);
        EXPECT_LE(preview.size(), 40u);
        EXPECT_NE(preview.find("..."), std::string::npos) << preview;
    }
    // A value short enough is shown whole, without dots.
    EXPECT_EQ(JsonPreview(nlohmann::json::parse(R"({"a":[1,2]})")), R"({"a":[1,2]})");
}

TEST(JsonTextTest, NumbersAreTakenOnlyWithinTheirRangeAndNeverCast) {
    struct Case {
        const char* text;
        std::optional<int64_t> whole;  // within -10..10
        std::optional<int64_t> wide;   // within int64
        std::optional<float> number;
    };
    const float floatMax = std::numeric_limits<float>::max();
    // 3.0 is no whole number here, because the parser keeps anything written with a fraction as
    // floating point. 18446744073709551615 is the largest unsigned 64-bit value and so beyond
    // int64. 1e39 is above the largest float and is refused rather than turned into infinity,
    // while the row ending in e38 is that largest float itself.
    const Case cases[] = {
        {"7", 7, 7, 7.0f},
        {"-10", -10, -10, -10.0f},
        {"11", std::nullopt, 11, 11.0f},
        {"3.0", std::nullopt, std::nullopt, 3.0f},
        {"2e19", std::nullopt, std::nullopt, 2e19f},
        {"18446744073709551615", std::nullopt, std::nullopt, 18446744073709551615.0f},
        {"-9223372036854775808", std::nullopt, std::numeric_limits<int64_t>::min(), -9223372036854775808.0f},
        {"1e39", std::nullopt, std::nullopt, std::nullopt},
        {"-1e300", std::nullopt, std::nullopt, std::nullopt},
        {"3.4028234663852886e38", std::nullopt, std::nullopt, floatMax},
        {"true", std::nullopt, std::nullopt, std::nullopt},
        {"\"5\"", std::nullopt, std::nullopt, std::nullopt},
        {"[5]", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const nlohmann::json value = nlohmann::json::parse(c.text);
        EXPECT_EQ(JsonWhole(value, -10, 10), c.whole);
        EXPECT_EQ(JsonWhole<int64_t>(value), c.wide);
        EXPECT_EQ(JsonFloat(value), c.number);
    }
    // Without explicit bounds the range is that of the type asked for, so 255 is the last value to
    // fit.
    EXPECT_EQ(JsonWhole<uint8_t>(nlohmann::json(255)), 255);
    EXPECT_EQ(JsonWhole<uint8_t>(nlohmann::json(-1)), std::nullopt);
    // This is one more than the largest int32; a cast would have wrapped it to a negative number.
    EXPECT_EQ(JsonWhole<int32_t>(nlohmann::json(2147483648u)), std::nullopt);
}

TEST_F(Files, ReadJsonMovesEveryBadFileAsideWithItsBytes) {
    const fs::path file = DataDir() / "prefs.json";
    for (const auto& bad : BadJsonFiles()) {
        SCOPED_TRACE(bad.name);
        // These files parse without error, so ReadJson has no reason to move them.
        if (bad.name.starts_with("wrong-type") || bad.name == "integer-too-large.json") continue;
        // Copies from the previous round would spoil the count of one below. Names returns a
        // finished list, so removing files does not disturb a running directory iterator.
        for (const auto& name : Names(DataDir())) fs::remove(DataDir() / name);
        Put(file, bad.bytes);
        log.Clear();
        EXPECT_FALSE(AtomicFile::ReadJson(file).has_value());
        EXPECT_TRUE(log.Contains(file.string(), LogLevel::Warning));
        const std::vector<std::string> names = Names(DataDir());
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(names[0].starts_with("prefs.json.broken-"));
        // The copy is byte for byte what was broken, so nothing of the player's data is lost by
        // the move.
        EXPECT_EQ(Slurp(DataDir() / names[0]), bad.bytes);
    }
}

// Reads the same bad files through ReadContentJson, which leaves them in place and reports an
// error, where ReadJson moves them and warns.
class ContentJson : public EngineTest {};

TEST_F(ContentJson, ABrokenContentFileIsNamedAndLeftInPlace) {
    const fs::path file = DataDir() / "scene.json";
    for (const auto& bad : BadJsonFiles()) {
        SCOPED_TRACE(bad.name);
        if (bad.name.starts_with("wrong-type") || bad.name == "integer-too-large.json") continue;
        Put(file, bad.bytes);
        log.Clear();
        EXPECT_FALSE(ReadContentJson(file).has_value());
        EXPECT_TRUE(log.Contains(file.string(), LogLevel::Error));
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(fs::exists(file));
    }
    // 256 levels still pass here, four times what a player file may have.
    Put(file, NestedJson(256));
    EXPECT_TRUE(ReadContentJson(file).has_value());
    fs::remove(file);
    log.Clear();
    // A missing content file is an error, while ReadJson passes over a missing file in silence.
    EXPECT_FALSE(ReadContentJson(file).has_value());
    EXPECT_TRUE(log.Contains(file.string(), LogLevel::Error));
}
