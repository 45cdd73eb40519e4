/*
 * Runs Preferences against a real JSON file in the fixture's data folder. Setters and deletes
 * change memory only, Save writes the file, and Reload discards memory so that the next access
 * reads the file again. Tests therefore save and reload to prove that a value went through the
 * file, or write the file by hand and then read it. A file that cannot be used as a whole is moved
 * aside under a new name, while a single unusable value only yields the caller's default.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Services/Preferences.h"
#include "tests/support/BadFiles.h"
#include "tests/support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;
using testing_support::EngineTest;

namespace {

// The stream is a temporary, closed at the end of the statement, so the bytes are on file before
// the next read. Binary mode keeps them unchanged.
void Put(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A missing file and an empty one both come back as an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder must exist, or the iterator throws.
std::vector<fs::path> BrokenCopies(const fs::path& folder) {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("Preferences.json.broken-"))
            copies.push_back(entry.path());
    return copies;
}

}  // namespace

class PreferencesTest : public EngineTest {
protected:
    fs::path File() const { return DataDir() / "Preferences.json"; }
};

TEST_F(PreferencesTest, ValuesSurviveSaveAndReloadAndOnlySaveWrites) {
    Preferences::SetInt("volume", 7);
    Preferences::SetFloat("sensitivity", 0.25f);
    Preferences::SetString("player", "Ada");
    // Keys are JSON keys, never file names: anything goes.
    Preferences::SetString("../slot/1", "slash");
    Preferences::SetInt("", -3);
    EXPECT_FALSE(fs::exists(File()));

    ASSERT_TRUE(Preferences::Save());
    EXPECT_TRUE(nlohmann::json::parse(Slurp(File())).is_object());
    // Changed after the save and never written, so reading 7 below proves that Reload went back to
    // the file.
    Preferences::SetInt("volume", 99);
    Preferences::Reload();

    EXPECT_EQ(Preferences::GetInt("volume"), 7);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("sensitivity"), 0.25f);
    EXPECT_EQ(Preferences::GetString("player"), "Ada");
    EXPECT_EQ(Preferences::GetString("../slot/1"), "slash");
    EXPECT_EQ(Preferences::GetInt(""), -3);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PreferencesTest, ReadsAreTypedInMemoryAndAfterAReload) {
    Preferences::SetInt("int", 3);
    Preferences::SetFloat("float", 2.5f);
    // A whole float must stay a float in the file.
    Preferences::SetFloat("whole", 2.0f);
    Preferences::SetString("text", "7");

    // The same expectations run twice, first on the values as set, then after a trip through the
    // file, so types must not shift on the way.
    for (bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "after reload" : "in memory");
        if (reloaded) {
            ASSERT_TRUE(Preferences::Save());
            Preferences::Reload();
        }
        EXPECT_EQ(Preferences::GetInt("int", -1), 3);
        // An int may be read as a float, but not the reverse: 2.5 read as an int gives the
        // default.
        EXPECT_FLOAT_EQ(Preferences::GetFloat("int", -1), 3.0f);
        EXPECT_EQ(Preferences::GetString("int", "d"), "d");
        EXPECT_FLOAT_EQ(Preferences::GetFloat("float", -1), 2.5f);
        EXPECT_EQ(Preferences::GetInt("float", -1), -1);
        EXPECT_FLOAT_EQ(Preferences::GetFloat("whole", -1), 2.0f);
        // Had 2.0f been written as 2, this would give 2 after the reload instead of the default.
        EXPECT_EQ(Preferences::GetInt("whole", -1), -1);
        EXPECT_EQ(Preferences::GetInt("text", -1), -1);
        EXPECT_FLOAT_EQ(Preferences::GetFloat("text", -1), -1.0f);
        EXPECT_EQ(Preferences::GetString("text"), "7");
        EXPECT_EQ(Preferences::GetInt("missing", 9), 9);
        EXPECT_EQ(Preferences::GetString("missing", "none"), "none");
    }
}

TEST_F(PreferencesTest, HandEditedValuesOfOtherShapesGiveDefaults) {
    // No Reload is needed, since this test has not touched Preferences before. 9999999999 does not
    // fit an int, whose largest value is 2147483647, so it gives the default instead of a cut-down
    // number.
    Put(File(), R"({"huge": 9999999999, "flag": true, "list": [1], "ok": 4})");
    EXPECT_EQ(Preferences::GetInt("huge", -1), -1);
    EXPECT_EQ(Preferences::GetInt("flag", -1), -1);
    EXPECT_EQ(Preferences::GetString("list", "d"), "d");
    // The key counts as present even though no getter here can use its value.
    EXPECT_TRUE(Preferences::HasKey("list"));
    EXPECT_EQ(Preferences::GetInt("ok"), 4);
}

TEST_F(PreferencesTest, NonFiniteFloatsAreRefused) {
    Preferences::SetFloat("gamma", 1.5f);
    // JSON has no number for NaN or infinity. A refused call logs an error and leaves the earlier
    // 1.5 in place.
    Preferences::SetFloat("gamma", std::numeric_limits<float>::quiet_NaN());
    Preferences::SetFloat("gamma", std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(Preferences::GetFloat("gamma"), 1.5f);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(PreferencesTest, DeletedKeysStayDeletedAfterSave) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    Preferences::DeleteKey("a");
    Preferences::DeleteKey("never set");
    EXPECT_FALSE(Preferences::HasKey("a"));
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::HasKey("b"));

    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("b"));
    // Saving with no keys left must still write an empty object, or the old file would bring "b"
    // back on the reload.
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_EQ(nlohmann::json::parse(Slurp(File())), nlohmann::json::object());
}

TEST_F(PreferencesTest, ABrokenFileIsMovedAsideAndPreferencesStartEmpty) {
    // Broken in three ways: cut off in the middle, valid JSON that is not an object, and no
    // content at all.
    for (const char* contents : {R"({"volume": 7,)", "[1, 2]", ""}) {
        SCOPED_TRACE(contents);
        // A fresh folder for each case, so that exactly one broken copy can be expected.
        fs::remove_all(DataDir());
        fs::create_directories(DataDir());
        Put(File(), contents);
        Preferences::Reload();
        // Cleared after Reload, yet one warning is expected below: the file is read and moved
        // aside by the first getter, not by Reload.
        log.Clear();

        EXPECT_EQ(Preferences::GetInt("volume", 5), 5);
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(File().string(), LogLevel::Warning));
        const auto copies = BrokenCopies(DataDir());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(Slurp(copies[0]), contents);

        Preferences::SetInt("volume", 6);
        ASSERT_TRUE(Preferences::Save());
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("volume"), 6);
        // Saving the new file must not touch the copy that was set aside.
        EXPECT_EQ(Slurp(copies[0]), contents);
    }
}

TEST_F(PreferencesTest, NoBadFileStopsTheGameOrLosesThePlayersBytes) {
    std::vector<testing_support::BadFile> files = testing_support::BadJsonFiles();
    for (auto& own : testing_support::FixtureFiles("preferences")) files.push_back(std::move(own));
    // Deep enough that code recursing once per level could run out of stack.
    files.push_back({"volume nested 100,000 deep", R"({"player": "Ada", "volume": )" +
                                                        testing_support::NestedJson(100000, "7") + "}"});
    for (const auto& bad : files) {
        SCOPED_TRACE(bad.name);
        // Copies left by the previous file must not pass for this one's.
        testing_support::RemoveBrokenCopies(File());
        Put(File(), bad.bytes);
        Preferences::Reload();
        log.Clear();

        // The fixtures' own whole-number keys: a value the getter cannot use gives the default.
        const int volume = Preferences::GetInt("volume", 5) + Preferences::GetInt("value", 0);
        const float sensitivity = Preferences::GetFloat("sensitivity", 0.5f);
        if (bad.name == "valid.json") {
            EXPECT_EQ(volume, 7);
            EXPECT_FLOAT_EQ(sensitivity, 0.25f);
            EXPECT_TRUE(log.Entries().empty());
            continue;
        }
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(File().string(), LogLevel::Warning));
        EXPECT_TRUE(testing_support::BytesKept(File(), bad.bytes));
        // A file still in its place was readable as a whole, so its other values must still be
        // served.
        if (fs::exists(File())) {
            // Only the value that could not be used was refused; the file stays as it was.
            EXPECT_EQ(volume, 5);
            if (bad.bytes.find(R"("Ada")") != std::string::npos) {
                EXPECT_EQ(Preferences::GetString("player"), "Ada");
            }
        }
        Preferences::GetInt("volume", 5);
        EXPECT_EQ(log.Entries().size(), 1u) << "told once per key";
    }
}

TEST_F(PreferencesTest, FollowsThePersistentFolder) {
    Preferences::SetInt("slot", 1);
    ASSERT_TRUE(Preferences::Save());
    // Never saved, so it is lost when the folder changes, and must not be carried into the other
    // folder or back.
    Preferences::SetInt("unsaved", 1);

    const fs::path other = DataDir() / "other";
    setenv("PERSISTENT_DATA_DIR", other.c_str(), 1);
    EXPECT_FALSE(Preferences::HasKey("slot"));
    Preferences::SetInt("slot", 2);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_TRUE(fs::exists(other / "Preferences.json"));

    setenv("PERSISTENT_DATA_DIR", DataDir().c_str(), 1);
    // The 2 went to the other folder's file; coming back reads the first file again.
    EXPECT_EQ(Preferences::GetInt("slot"), 1);
    EXPECT_FALSE(Preferences::HasKey("unsaved"));
}
