/*
 * Checks the player's saved state from end to end: the JSON file, its repair when damaged, the
 * accessors that change it, resets, and the copy kept in the cloud. PLD holds one shared state
 * that is loaded on first use, so the fixture unloads it around each test and simulates a restart
 * by unloading and loading again. Whatever was not written is lost by that, which is how the tests
 * tell a saved change from one in memory. Cloud calls answer through callbacks some frames later,
 * so those tests must step the engine before they look at a result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Content/ContentRoot.h"
#include "engine/Content/Resources.h"
#include "engine/Math/Quat.h"
#include "engine/Services/Preferences.h"
#include "engine/Services/SavedGames.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "tests/support/BadFiles.h"
#include "tests/support/ContentFolder.h"

using namespace engine;
using PLD = PlayerLocalData;
using testing_support::BadFile;

namespace {

using testing_support::FileBytes;

// Binary mode keeps the bytes exactly as given, which the kept-aside copies are compared against.
// The temporary stream closes at the end of the statement, so a load right after sees the complete
// text.
void Put(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Matches by prefix, so the rest of the name is free to vary. Directory order is unspecified;
// callers that use the first entry assert beforehand that there is exactly one.
std::vector<std::filesystem::path> BrokenCopies(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("PlayerData.json.broken-"))
            found.push_back(entry.path());
    return found;
}

// A fresh player state, a private cloud folder and a catalogue and settings of the test's own: two
// vans that are won by RV points (3 needs 5, 4 needs 12) beside the free one (9), and settings at
// wipe version 1 granting 100 SC and 3 HC.
class PlayerStateTest : public testing_support::EngineTest {
protected:
    PlayerStateTest() {
        gameData.Resource("SOs/Settings/GameSettings",
                          R"({"$type":"GameSettingsSO","forceDeletePrefsVersion":1,"initialSC":100,"initialHC":3})");
        gameData.Resource("SOs/Data/DB", R"({"$type":"DBSO","vehicleSOList":"SOs/Data/Vans"})");
        gameData.Resource("SOs/Data/Vans", R"({"$type":"SOList","list":["Vans/Free","Vans/Three","Vans/Four"]})");
        gameData.Resource("Vans/Free", R"({"$type":"VehicleSO","id":9,"Name":"Free","priceType":3})");
        gameData.Resource("Vans/Three", R"({"$type":"VehicleSO","id":3,"Name":"Three","priceType":2,"price":5})");
        gameData.Resource("Vans/Four", R"({"$type":"VehicleSO","id":4,"Name":"Four","priceType":2,"price":12})");
        // A sibling of the data folder and not a child, because some tests walk DataDir() and
        // expect nothing there but PlayerData.json.
        cloud = DataDir().parent_path() / (DataDir().filename().string() + "-cloud");
        // Set before the saved games service is reset, so the reset and what follows it see this
        // test's folder.
        setenv("CLOUD_SAVE_DIR", cloud.c_str(), 1);
        SavedGames::ResetStandIn();
        Preferences::Reload();
        // The state is shared by the whole process, so without this a test would start with the
        // previous test's player. The next PLD call then loads from this test's empty data folder.
        PLD::Unload();
    }
    // Undoes the constructor: state and preferences go first, and the service is reset while the
    // cloud variable is still set. The error code overload of remove_all keeps a failed delete
    // from throwing out of a destructor.
    ~PlayerStateTest() override {
        PLD::Unload();
        Preferences::Reload();
        SavedGames::ResetStandIn();
        unsetenv("CLOUD_SAVE_DIR");
        std::error_code ec;
        std::filesystem::remove_all(cloud, ec);
    }

    std::filesystem::path File() const { return DataDir() / "PlayerData.json"; }
    std::string FileText() const { return FileBytes(File()); }
    // Loads the state from `text` as the game would at start.
    void StartWith(std::string_view text) {
        // The old state has to go first, since Get() would otherwise return it without reading the
        // new text. The log is cleared just before Get(), so its entries afterwards come from this
        // load alone.
        PLD::Unload();
        Put(File(), text);
        log.Clear();
        PLD::Get();
    }
    // Loads what is on disk; changes that were not written are dropped. Unlike StartWith it leaves
    // the log as it is, so a test that checks the restart's own messages clears it beforehand.
    void Restart() {
        PLD::Unload();
        PLD::Get();
    }

    ContentFolder gameData;
    std::filesystem::path cloud;
};

// The stored bytes that Play() must reproduce. DeeplyNestedPositions() also cuts into this text,
// so a change to Play() or to the field order has to be matched in the file.
std::filesystem::path Reference() {
    return std::filesystem::path(CAMPER_FOUNDATION_TEST_CONTENT) / "PlayerData" / "PlayerData.json";
}

// A played state touching one field of every kind: text, numbers, lists of each record, the current van.
void Play() {
    // The order matters in two places. Van 9 must be owned before it can be made the current one,
    // and the RV entries must exist before IncreaseVehicleRV can count on one. The 2500 experience
    // points give level 2 with 1500 left over.
    PLD::SetPlayerName("Ada");
    PLD::AddExperience(2500);
    PLD::SavePlayerPosition("PineForest", {1.5f, 2, -3}, Quat::Identity());
    PLD::SetThirst(42.5f);
    PLD::AddPlayerVehicle(9);
    PLD::SetCurrentPlayerVehicle(9);
    PLD::AddAllVehicleRVs();
    PLD::IncreaseVehicleRV(3);
    PLD::GiveInitialCurrency();
    PLD::SaveInventoryJson(R"([{"itemId":1,"stackCount":3}])");
    PLD::SetSelectedLanguage("Deutsch");
}

// ---- the file ----

TEST_F(PlayerStateTest, APlayedStateIsWrittenByteForByteAsTheReferenceAndReadsBackTheSame) {
    Play();
    const std::string reference = FileBytes(Reference());
    // Guards the comparison: a reference file that could not be read would otherwise show up as a
    // confusing mismatch.
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(FileText(), reference);

    Restart();
    EXPECT_EQ(PLD::GetJson(), reference);
    EXPECT_EQ(PLD::GetPlayerName(), "Ada");
    EXPECT_EQ(PLD::GetSavedInventoryJson(), R"([{"itemId":1,"stackCount":3}])");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
}

TEST_F(PlayerStateTest, AMissingFileGivesTheDefaultsAndIsWrittenAtOnce) {
    ASSERT_FALSE(std::filesystem::exists(File()));
    PLD& state = PLD::Get();
    // A default-constructed object gives the expected text, so the file check follows the defaults
    // when one of them changes. The checks below pin the individual values.
    EXPECT_EQ(FileText(), PLD().ToJson());
    EXPECT_EQ(state.playerName, "Player");
    EXPECT_EQ(state.currentLevel, 1);
    EXPECT_EQ(state.selectedMap, -99);
    EXPECT_EQ(state.thirst, 100);
    EXPECT_EQ(state.backpackContainerCapacity, 10);
    EXPECT_EQ(state.backpackWeight, 30);
    EXPECT_FLOAT_EQ(state.masterSound, 0.9f);
    EXPECT_EQ(state.selectedLanguage, "English");
    EXPECT_EQ(state.savedInventoryJson, "");
    EXPECT_EQ(state.currentPlayerVehicle, nullptr);
    EXPECT_NE(FileText().find(R"("currentPlayerVehicle":null)"), std::string::npos);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PlayerStateTest, AMissingStringIsNullInTheFileAndStaysSo) {
    StartWith(R"({"playerName":null,"selectedLanguage":"Türkçe"})");
    // An explicit null is kept as null, whereas a value of the wrong type falls back to "Player".
    // GetPlayerName() hides the difference from callers by returning an empty string.
    EXPECT_EQ(PLD::Get().playerName, std::nullopt);
    EXPECT_EQ(PLD::GetPlayerName(), "");
    // Changes an unrelated field just to force a write, so the checks below see how the null is
    // stored again. The brace in the first search string also pins playerName as the first field.
    PLD::SetRated(true);
    EXPECT_NE(FileText().find(R"({"playerName":null,)"), std::string::npos);
    EXPECT_NE(FileText().find(R"("selectedLanguage":"Türkçe")"), std::string::npos);
}

TEST_F(PlayerStateTest, WritesAreAtomicAndAFailedOneKeepsTheStateInMemory) {
    PLD::SetPlayerName("Ada");
    for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
        EXPECT_EQ(entry.path().filename(), "PlayerData.json") << "no temporary file is left behind";

    // A folder in the file's place: the new file cannot be renamed over it.
    std::filesystem::remove(File());
    // The file had to be removed beforehand, because a folder cannot be created where a file of
    // that name exists.
    std::filesystem::create_directory(File());
    log.Clear();
    PLD::AddSoftCurrency(5);
    // The failed write neither throws nor rolls back: the new currency and the older name both
    // remain in memory, and the failure is logged once.
    EXPECT_EQ(PLD::GetSoftCurrency(), 5);
    EXPECT_EQ(PLD::GetPlayerName(), "Ada");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("PlayerData.json", LogLevel::Error));
}

TEST_F(PlayerStateTest, AnUnusableFileIsLoggedWithItsPathKeptAsideAndTheGameStartsFresh) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The last three are valid JSON whose top level is no object. They are handled like text that
    // does not parse at all, and so is an empty file.
    const Case cases[] = {
        {"not JSON", "PlayerData, but not JSON"},
        {"truncated", R"({"playerName":"Ada","currentLevel":7,"currentExp)"},
        {"empty", ""},
        {"a list", "[1,2,3]"},
        {"a bare string", R"("Ada")"},
        {"null", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies from the previous case would spoil the count of one below.
        for (const auto& copy : BrokenCopies(DataDir())) std::filesystem::remove(copy);
        StartWith(c.text);
        EXPECT_EQ(PLD::GetPlayerName(), "Player");
        EXPECT_EQ(PLD::GetCurrentLevel(), 1);
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(File().string()));
        const auto copies = BrokenCopies(DataDir());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(FileBytes(copies[0]), c.text);
        EXPECT_EQ(FileText(), PLD().ToJson()) << "a fresh file is written at once";
    }
}

TEST_F(PlayerStateTest, FieldsOfTheWrongTypeTakeTheirDefaultsInOneLogLineAndTheOriginalIsKept) {
    // Besides plain type mismatches this holds two subtler ones: 12.5 is a number but no integer,
    // and 99999999999 is an integer beyond the int32_t limit of 2147483647. Both cost their field
    // its value and are not rounded or cut down.
    const std::string text =
        R"({"playerName":5,"currentLevel":"seven","thirst":true,"playerPositions":{"x":1},)"
        R"("vehicleRVs":[{"vehicleId":3,"currentRV":"many","requiredRV":5},7],"scAmount":12.5,)"
        R"("hcAmount":99999999999,"music":"yes","trophyAmount":4})";
    StartWith(text);
    PLD& state = PLD::Get();
    EXPECT_EQ(state.playerName, "Player");
    EXPECT_EQ(state.currentLevel, 1);
    EXPECT_EQ(state.thirst, 100);
    EXPECT_TRUE(state.playerPositions.empty());
    ASSERT_EQ(state.vehicleRVs.size(), 1u) << "the entry that is no object is left out";
    // A bad member costs just itself. The record stays in the list with currentRV at 0 and its
    // readable requiredRV of 5.
    EXPECT_EQ(state.vehicleRVs[0].currentRV, 0);
    EXPECT_EQ(state.vehicleRVs[0].requiredRV, 5);
    EXPECT_EQ(state.scAmount, 0);
    EXPECT_EQ(state.hcAmount, 0);
    EXPECT_TRUE(state.music);
    EXPECT_EQ(state.trophyAmount, 4) << "what could be used is kept";

    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string& line = log.Entries()[0].message;
    // Problems inside lists are named by index and member, so the one line tells which record was
    // hit. The second entry is reported as vehicleRVs[1] even though it was left out of the loaded
    // list.
    for (const char* field : {"playerName", "currentLevel", "thirst", "playerPositions",
                              "vehicleRVs[0].currentRV", "vehicleRVs[1]", "scAmount", "hcAmount", "music"})
        EXPECT_NE(line.find(field), std::string::npos) << field;
    const auto copies = BrokenCopies(DataDir());
    // Replaced values would be gone for good after the next write, so a file that parses but has
    // bad fields is kept aside like an unreadable one.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(FileBytes(copies[0]), text);
}

TEST_F(PlayerStateTest, MissingFieldsTakeTheirDefaultsWithOneLogLine) {
    StartWith(R"({"playerName":"Ada","scAmount":250})");
    EXPECT_EQ(PLD::GetPlayerName(), "Ada");
    EXPECT_EQ(PLD::GetSoftCurrency(), 250);
    EXPECT_EQ(PLD::GetBackpackWeight(), 30);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("backpackWeight"));
    EXPECT_TRUE(BrokenCopies(DataDir()).empty()) << "nothing was lost, so nothing is kept aside";
}

TEST_F(PlayerStateTest, ValuesFromTheFileAreCheckedAgainstTheirRanges) {
    StartWith(R"({"currentLevel":0,"thirst":150,"hunger":-3,"energy":55,"backpackContainerCapacity":5000,)"
              R"("backpackWeight":-1})");
    // Two kinds of repair meet here. Vitals move to the nearer limit, 150 to 100 and -3 to 0,
    // while an impossible capacity or weight returns to its default, 5000 to 10 and -1 to 30. One
    // warning covers them all.
    EXPECT_EQ(PLD::GetCurrentLevel(), 1);
    EXPECT_EQ(PLD::GetThirst(), 100);
    EXPECT_EQ(PLD::GetHunger(), 0);
    EXPECT_EQ(PLD::GetEnergy(), 55);
    EXPECT_EQ(PLD::GetBackpackContainerCapacity(), 10);
    EXPECT_EQ(PLD::GetBackpackWeight(), 30);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    // The limits themselves are fine.
    StartWith(R"({"backpackContainerCapacity":1024,"thirst":0,"backpackWeight":0})");
    // The upper limit is inclusive: 1024 is the maximum itself and passes unchanged, as a weight
    // of 0 does at the lower end.
    EXPECT_EQ(PLD::GetBackpackContainerCapacity(), PLD::BACKPACK_CAPACITY_MAX);
    EXPECT_EQ(PLD::GetBackpackWeight(), 0);
    // The other fields are absent from this text and are logged, so the log is not empty; the
    // search is for an entry about this field's value.
    EXPECT_FALSE(log.Contains("backpackContainerCapacity ("));
}

TEST_F(PlayerStateTest, AfterAReloadTheCurrentVanIsTheOwnedRecordSoItsProgressIsKept) {
    // Added first so that van 9 sits at index 1 and cannot be found merely by taking the first
    // record.
    PLD::AddPlayerVehicle(1);
    PLD::AddPlayerVehicle(9);
    PLD::SetCurrentPlayerVehicle(9);
    Restart();

    PLD::PlayerVehicle* current = PLD::GetCurrentPlayerVehicle();
    ASSERT_NE(current, nullptr);
    // The file holds the current van as an object of its own beside the list of owned ones.
    // Loading must join the two again: with a separate copy, progress made through the current van
    // would not reach the owned record.
    EXPECT_EQ(current, PLD::GetPlayerVehicle(9));
    EXPECT_EQ(current, PLD::GetGivenPlayerVehicles()[1].get());
    current->currentKMs = 120.5f;
    current->currentLevel = 2;
    // Changing a record through its pointer writes nothing, so Set() is needed before the restart.
    PLD::Set();
    Restart();
    EXPECT_EQ(PLD::GetPlayerVehicle(9)->currentKMs, 120.5f);
    EXPECT_EQ(PLD::GetCurrentPlayerVehicle()->currentLevel, 2);

    // A current van the player does not own is no van at all.
    StartWith(
        R"({"playerVehicles":[{"id":1}],"currentPlayerVehicle":{"id":9,"currentLevel":0,"currentKMs":0}})");
    // The list holds only van 1, so the stored object for van 9 has no owned record to point to
    // and is dropped with a log entry.
    EXPECT_EQ(PLD::GetCurrentPlayerVehicle(), nullptr);
    EXPECT_TRUE(log.Contains("currentPlayerVehicle"));
}

// ---- files from outside ----

// The reference state with its player positions nested 100,000 lists deep.
std::string DeeplyNestedPositions() {
    // Swaps the value of playerPositions for the nested lists and leaves the rest of the reference
    // intact. The end of the value is found by the key that follows it, so vehiclePositions must
    // stay the next field in the file.
    std::string text = FileBytes(Reference());
    const size_t at = text.find(R"("playerPositions":)") + std::string_view(R"("playerPositions":)").size();
    const size_t end = text.find(R"(,"vehiclePositions")");
    return text.replace(at, end - at, testing_support::NestedJson(100000));
}

TEST_F(PlayerStateTest, NoBadFileStopsTheGameOrLosesThePlayersBytes) {
    // Joins three sources: the bad JSON shared by several tests, the fixtures made for the player
    // state, and the deep nesting built in code.
    std::vector<BadFile> files = testing_support::BadJsonFiles();
    for (BadFile& own : testing_support::FixtureFiles("player-state")) files.push_back(std::move(own));
    files.push_back({"positions nested 100,000 deep", DeeplyNestedPositions()});
    for (const BadFile& bad : files) {
        SCOPED_TRACE(bad.name);
        testing_support::RemoveBrokenCopies(File());
        StartWith(bad.bytes);
        // The one good file among the fixtures serves as a control: it must load without a log
        // line, and the checks for damage do not apply to it.
        if (bad.name == "valid.json") {
            EXPECT_TRUE(log.Entries().empty());
            EXPECT_EQ(PLD::GetPlayerName(), "Ada");
            continue;
        }
        // However many things are wrong with a file, the player's log gets a single warning with
        // the path.
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(File().string(), LogLevel::Warning));
        EXPECT_TRUE(testing_support::BytesKept(File(), bad.bytes));
        // What was read plays on, whatever the file held.
        PLD::AddExperience(std::numeric_limits<int32_t>::max());
        // Whatever amount was read, the largest possible gain is added on top, so a sum that
        // wrapped round would show as a wrong level or break the run.
        PLD::AddSoftCurrency(std::numeric_limits<int32_t>::max());
        EXPECT_EQ(PLD::GetCurrentLevel(), PLD::MAX_LEVEL);
    }
}

TEST_F(PlayerStateTest, AFieldTheGameCannotUseCostsOnlyThatField) {
    struct Case {
        const char* fixture;
        const char* field;
        // A callable and not a stored value, because it has to look at the state after this case's
        // load.
        std::function<bool()> repaired;
    };
    // Each fixture breaks one thing in the reference state. For the number beyond float, x alone
    // becomes 0 while y and z keep 2 and -3 from Play().
    const Case cases[] = {
        {"wrong-type-currentLevel.json", "currentLevel", [] { return PLD::GetCurrentLevel() == 1; }},
        {"wrong-type-playerPositions.json", "playerPositions", [] { return PLD::Get().playerPositions.empty(); }},
        {"number-beyond-float.json", "playerPositions[0].x",
         [] { return PLD::GetSavedPlayerPosition("PineForest") == Vector3(0, 2, -3); }},
        {"integer-too-large.json", "scAmount", [] { return PLD::GetSoftCurrency() == 0; }},
        {"integer-as-float.json", "currentExperience", [] { return PLD::GetCurrentExperience() == 0; }},
        {"level-at-the-limit.json", "levelUpTimes",
         [] {
             // Experience and the count of level-ups are both brought down to what the last level
             // permits, while the level itself is already at its limit and stays.
             return PLD::GetCurrentLevel() == PLD::MAX_LEVEL && PLD::GetCurrentExperience() == PLD::MAX_EXPERIENCE &&
                    PLD::GetLevelUpTimes() == PLD::MAX_LEVEL;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        StartWith(FileBytes(testing_support::FixturesFolder() / "player-state" / c.fixture));
        EXPECT_TRUE(c.repaired());
        EXPECT_TRUE(log.Contains(c.field, LogLevel::Warning));
        // Name, hard currency and thirst are values from Play() and not defaults, so they show
        // that the rest of the file was really used.
        EXPECT_EQ(PLD::GetPlayerName(), "Ada");
        EXPECT_EQ(PLD::GetHardCurrency(), 3);
        EXPECT_EQ(PLD::GetThirst(), 42.5f);
    }
}

TEST_F(PlayerStateTest, SumsNearTheIntegerLimitStopAtItsEdge) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    // From level 1 the gain pays every level up to the last, which keeps its own requirement at most.
    PLD::AddExperience(MAX);
    EXPECT_EQ(PLD::GetCurrentLevel(), PLD::MAX_LEVEL);
    // A new player starts at level 1, so reaching the last level takes one level-up fewer than its
    // number.
    EXPECT_EQ(PLD::GetLevelUpTimes(), PLD::MAX_LEVEL - 1);
    EXPECT_EQ(PLD::GetCurrentExperience(), PLD::MAX_EXPERIENCE);
    EXPECT_EQ(PLD::GetRequiredExperienceForNextLevel(), PLD::MAX_EXPERIENCE);
    PLD::AddExperience(MAX);
    EXPECT_EQ(PLD::GetCurrentLevel(), PLD::MAX_LEVEL);
    PLD::AddExperience(MIN);
    // The huge loss stops at 0: experience has a floor, unlike the currencies further down.
    EXPECT_EQ(PLD::GetCurrentExperience(), 0);

    // SetCurrentLevel does not cap at MAX_LEVEL. The requirement grows by 1000 for each level, so
    // here it would overflow and is held at the int32_t maximum; the level also cannot be raised
    // past it.
    PLD::SetCurrentLevel(MAX);
    EXPECT_EQ(PLD::GetRequiredExperienceForNextLevel(), MAX);
    PLD::AddExperience(MAX);
    EXPECT_EQ(PLD::GetCurrentLevel(), MAX);

    // The first round lands just inside the range and the second would leave it. Hard currency
    // goes from 0 to -MAX, then would pass MIN and is held there, while the other two stay at MAX.
    for (int i = 0; i < 2; ++i) PLD::AddSoftCurrency(MAX), PLD::SubtractHardCurrency(MAX), PLD::AddTrophy(MAX);
    // MIN has no positive counterpart in int32_t, so subtracting by negating it would overflow.
    // The amount must stay at MAX.
    PLD::SubtractSoftCurrency(MIN);
    EXPECT_EQ(PLD::GetSoftCurrency(), MAX);
    EXPECT_EQ(PLD::GetHardCurrency(), MIN);
    EXPECT_EQ(PLD::GetTrophy(), MAX);

    StartWith(R"({"playCount":2147483647,"skipRateCount":2147483647,"vehicleRVs":[{"vehicleId":3,)"
              R"("currentRV":2147483647,"requiredRV":5}]})");
    // The counters start at the maximum from the file, since counting up to it one step at a time
    // is not practical. One more step must leave them there.
    PLD::IncreasePlayCount();
    PLD::SkipRate();
    PLD::IncreaseVehicleRV(3);
    EXPECT_EQ(PLD::GetPlayCount(), MAX);
    EXPECT_EQ(PLD::GetSkipRateCount(), MAX);
    EXPECT_EQ(PLD::GetVehicleRV(3)->currentRV, MAX);
}

// ---- accessors ----

TEST_F(PlayerStateTest, ExperienceLevelsUpPayingTheRequirementOfTheLevelLeft) {
    // A level costs 1000 points times its number. Leaving level 1 takes 1000, and the 1500 left
    // are short of the 2000 that level 2 asks for.
    PLD::AddExperience(2500);
    EXPECT_EQ(PLD::GetCurrentLevel(), 2);
    EXPECT_EQ(PLD::GetCurrentExperience(), 1500);
    EXPECT_EQ(PLD::GetLevelUpTimes(), 1);
    EXPECT_EQ(PLD::GetRequiredExperienceForNextLevel(), 2000);
    PLD::AddExperience(5500);  // 7000: 2000 for level 2, 3000 for level 3, 2000 left below 4000
    EXPECT_EQ(PLD::GetCurrentLevel(), 4);
    EXPECT_EQ(PLD::GetCurrentExperience(), 2000);
    EXPECT_EQ(PLD::GetLevelUpTimes(), 3);
    // Clears the count of level-ups without touching level or experience, so the zero after the
    // restart shows that the following gain added none.
    PLD::SetLevelUpTimes(0);
    PLD::SetCurrentLevel(0);
    PLD::AddExperience(10);  // a level of 0 needs nothing; it must not level up forever
    EXPECT_EQ(PLD::GetCurrentLevel(), 0);
    Restart();
    // The 2000 left from before plus the 10 gained at level 0, with nothing paid out.
    EXPECT_EQ(PLD::GetCurrentExperience(), 2010);
    EXPECT_EQ(PLD::GetLevelUpTimes(), 0);
}

TEST_F(PlayerStateTest, VitalsAreClampedToTheirRange) {
    struct Case {
        float value, stored;
    };
    // One value above the range, one below and one inside. The inside one comes last, so it is
    // what the restart must bring back.
    for (const Case c : {Case{150, 100}, Case{-5, 0}, Case{37.5f, 37.5f}}) {
        PLD::SetThirst(c.value);
        PLD::SetHunger(c.value);
        PLD::SetEnergy(c.value);
        EXPECT_EQ(PLD::GetThirst(), c.stored);
        EXPECT_EQ(PLD::GetHunger(), c.stored);
        EXPECT_EQ(PLD::GetEnergy(), c.stored);
    }
    Restart();
    EXPECT_EQ(PLD::GetEnergy(), 37.5f);
}

// A value computed from nothing (0/0) or overflowing would be written as null and cost the player the
// whole file at the next start: it is refused and the stored value stays.
TEST_F(PlayerStateTest, NonFiniteValuesAreRefusedAndTheFileStaysReadable) {
    PLD::SetThirst(40);
    PLD::SetBackpackWeight(25);
    PLD::SavePlayerPosition("PineForest", {1, 2, 3}, Quat::Identity());
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        log.Clear();
        PLD::SetThirst(bad);
        PLD::SetHunger(bad);
        PLD::SetEnergy(bad);
        PLD::SetBackpackWeight(bad);
        PLD::SetMasterSound(bad);
        PLD::SavePlayerPosition("PineForest", {bad, 0, 0}, Quat::Identity());
        PLD::SaveVehiclePosition("RedCanyon", {0, 0, 0}, Quaternion(bad, 0, 0, 0));
        // One warning for each of the seven calls above; a refusal is reported and not silently
        // dropped.
        EXPECT_EQ(log.Count(LogLevel::Warning), 7);
    }
    // Cleared so that the check after the restart sees the load alone. A non-finite number in the
    // file would show there as a log line and a copy kept aside.
    log.Clear();
    Restart();
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(BrokenCopies(DataDir()).empty());
    EXPECT_EQ(PLD::GetThirst(), 40);
    // Hunger was not given a valid value in this test, so it still has its default, while thirst,
    // weight and position hold what was set before the loop.
    EXPECT_EQ(PLD::GetHunger(), 100);
    EXPECT_EQ(PLD::GetBackpackWeight(), 25);
    EXPECT_FLOAT_EQ(PLD::GetMasterSound(), 0.9f);
    EXPECT_EQ(PLD::GetSavedPlayerPosition("PineForest"), Vector3(1, 2, 3));
    // A refused placement leaves no entry behind, so the scene reads as one that was not saved.
    EXPECT_FALSE(PLD::GetSavedVehiclePosition("RedCanyon"));
}

TEST_F(PlayerStateTest, EverySetterWritesTheFileExceptTheMapAndStageChoices) {
    // Each change, then a restart: what was written survives.
    const std::vector<std::pair<const char*, std::function<void()>>> written = {
        {"name", [] { PLD::SetPlayerName("Bo"); }},
        {"session", [] { PLD::SetCurrentSessionTime(600); }},
        {"first session", [] { PLD::SetFirstSession(false); }},
        {"plays", [] { PLD::IncreasePlayCount(); }},
        {"trophies", [] { PLD::AddTrophy(5), PLD::SubtractTrophy(2); }},
        {"backpack", [] { PLD::SetBackpackContainerCapacity(14), PLD::SetBackpackWeight(42.5f); }},
        {"sound", [] { PLD::SetMasterSound(0.25f), PLD::SetSoundEffects(false), PLD::SetMusic(false); }},
        {"device",
         [] { PLD::SetVibration(false), PLD::SetSelectedControl(2), PLD::SetSelectedTransmission(1); }},
        {"quality", [] { PLD::SetGraphicsQuality(2); }},
        {"language", [] { PLD::SetSelectedLanguage("Français"), PLD::SetFirstLanguageSelected(true); }},
        {"tutorial",
         [] { PLD::SeeTutorialDots(true), PLD::CompleteTutorial(), PLD::CompleteGameTutorial(); }},
        {"ads", [] { PLD::SetAvailableForAds(true), PLD::SetAvailableForOutOfFuelAds(true); }},
        {"rating", [] { PLD::SkipRate(), PLD::SkipRate(), PLD::SetRated(true); }},
    };
    // The changes run one after another and share a single restart. An entry may make several
    // changes, and each value is checked below.
    for (const auto& [name, change] : written) change();
    // These two have to come last. A write stores the whole state, so a writing setter after them
    // would save the choices as well.
    PLD::SetSelectedMap(2);
    PLD::SetSelectedStage(3);
    EXPECT_EQ(PLD::GetSelectedMap(), 2);
    EXPECT_EQ(PLD::GetSelectedStage(), 3);
    Restart();

    EXPECT_EQ(PLD::GetPlayerName(), "Bo");
    EXPECT_EQ(PLD::GetCurrentSessionTime(), 600);
    EXPECT_FALSE(PLD::GetFirstSession());
    EXPECT_EQ(PLD::GetPlayCount(), 1);
    EXPECT_EQ(PLD::GetTrophy(), 3);
    EXPECT_EQ(PLD::GetBackpackContainerCapacity(), 14);
    EXPECT_EQ(PLD::GetBackpackWeight(), 42.5f);
    EXPECT_EQ(PLD::GetMasterSound(), 0.25f);
    EXPECT_FALSE(PLD::GetSoundEffects());
    EXPECT_FALSE(PLD::GetMusic());
    EXPECT_FALSE(PLD::GetVibration());
    EXPECT_EQ(PLD::GetSelectedControl(), 2);
    EXPECT_EQ(PLD::GetSelectedTransmission(), 1);
    EXPECT_EQ(PLD::GetGraphicsQuality(), 2);
    EXPECT_EQ(PLD::GetSelectedLanguage(), "Français");
    EXPECT_TRUE(PLD::GetFirstLanguageSelected());
    EXPECT_TRUE(PLD::IsTutorialDotsSeen());
    EXPECT_TRUE(PLD::IsTutorialCompleted());
    EXPECT_TRUE(PLD::IsGameTutorialCompleted());
    EXPECT_TRUE(PLD::GetAvailableForAds());
    EXPECT_TRUE(PLD::GetAvailableForOutOfFuelAds());
    EXPECT_EQ(PLD::GetSkipRateCount(), 2);
    EXPECT_TRUE(PLD::GetRated());
    // Without another write the choices are lost.
    EXPECT_EQ(PLD::GetSelectedMap(), -99);
    EXPECT_EQ(PLD::GetSelectedStage(), 1);

    PLD::SetDefaultSettings();
    // The default settings are not the same as a new player's: this gives 0.7 for the sound, where
    // a fresh state has 0.9.
    EXPECT_EQ(PLD::GetMasterSound(), 0.7f);
    EXPECT_TRUE(PLD::GetSoundEffects() && PLD::GetMusic() && PLD::GetVibration());
    EXPECT_EQ(PLD::GetSelectedControl(), 0);
    EXPECT_EQ(PLD::GetGraphicsQuality(), 1);
    PLD::ResetTutorial();
    EXPECT_EQ(PLD::GetCurrentTutorialChapter(), PLD::TutorialChapter::None);
}

TEST_F(PlayerStateTest, CurrenciesAddSubtractWithoutAFloorAndCompare) {
    PLD::AddSoftCurrency(50);
    PLD::SubtractSoftCurrency(80);
    EXPECT_EQ(PLD::GetSoftCurrency(), -30);
    // A balance below zero does not cover even a price of 0, but it covers a price equal to
    // itself. The comparison is inclusive, as the hard currency check of 4 against 4 shows too.
    EXPECT_FALSE(PLD::IsSoftCurrencyEnough(0));
    EXPECT_TRUE(PLD::IsSoftCurrencyEnough(-30));
    PLD::AddHardCurrency(7);
    // A negative amount is accepted by the add and lowers the balance: 7 - 2 - 1 leaves 4.
    PLD::AddHardCurrency(-2);
    PLD::SubtractHardCurrency(1);
    EXPECT_EQ(PLD::GetHardCurrency(), 4);
    EXPECT_TRUE(PLD::IsHardCurrencyEnough(4));
    EXPECT_FALSE(PLD::IsHardCurrencyEnough(5));
}

TEST_F(PlayerStateTest, StartingCurrencyIsPaidOnceAndAResetPlayerPaysItExactlyOnceMore) {
    PLD::GiveInitialCurrency();
    PLD::GiveInitialCurrency();
    EXPECT_EQ(PLD::GetSoftCurrency(), 100);
    EXPECT_EQ(PLD::GetHardCurrency(), 3);

    PLD::AddPlayerVehicle(9);
    PLD::AddExperience(1200);
    PLD::IncreasePlayCount();
    PLD::AddTrophy(2);
    PLD::AddSoftCurrency(900);
    PLD::ResetPlayer();
    // The reset puts the starting currency in place itself, so this call must add nothing. A
    // second payment would give 200, and a reset that kept the old balance would leave the earned
    // 900 in it.
    PLD::GiveInitialCurrency();
    EXPECT_EQ(PLD::GetSoftCurrency(), 100);
    EXPECT_EQ(PLD::GetHardCurrency(), 3);
    EXPECT_EQ(PLD::GetCurrentLevel(), 1);
    EXPECT_EQ(PLD::GetCurrentExperience(), 0);
    EXPECT_EQ(PLD::GetPlayCount(), 0);
    EXPECT_EQ(PLD::GetTrophy(), 0);
    EXPECT_EQ(PLD::GetGivenSoftCurrency(), 0);
    // The two van lists part ways here: the reset empties the player's vans but keeps the record
    // of those given. Elsewhere both hold the same records.
    EXPECT_EQ(PLD::GetPlayerVehiclesCount(), 0);
    EXPECT_EQ(PLD::GetGivenPlayerVehicles().size(), 1u);
    Restart();
    PLD::GiveInitialCurrency();
    // That the currency was paid is part of the file, so a restart gives no second payment.
    EXPECT_EQ(PLD::GetSoftCurrency(), 100);
}

TEST_F(PlayerStateTest, PlacementsKeepOneEntryPerSceneWithTheLastPlacement) {
    PLD::SavePlayerPosition("PineForest", {1, 2, 3}, Quat::Euler(10, 20, 0));
    // A second save for the same scene replaces the first, position and rotation alike, which is
    // why one entry is expected below.
    PLD::SavePlayerPosition("PineForest", {4, 5, 6}, Quat::Euler(0, -90, 0));
    PLD::SaveVehiclePosition("PineForest", {7, 8, 9}, Quat::Identity());
    Restart();
    ASSERT_EQ(PLD::Get().playerPositions.size(), 1u);
    EXPECT_EQ(PLD::GetSavedPlayerPosition("PineForest"), Vector3(4, 5, 6));
    EXPECT_NEAR(PLD::Get().playerPositions[0].rotY, 270, 1e-3) << "stored in [0, 360)";
    // Rotations are compared by the angle between them. They pass through stored Euler angles, so
    // the parts may round, and a quaternion and its negative stand for the same rotation.
    EXPECT_LT(Quat::Angle(*PLD::GetSavedPlayerRotation("PineForest"), Quat::Euler(0, -90, 0)), 0.01f);
    EXPECT_EQ(PLD::GetSavedVehiclePosition("PineForest"), Vector3(7, 8, 9));
    EXPECT_LT(Quat::Angle(*PLD::GetSavedVehicleRotation("PineForest"), Quat::Identity()), 0.01f);
    // A scene without an entry gives an empty result and not a zero position, which would be a
    // valid place.
    EXPECT_FALSE(PLD::GetSavedPlayerPosition("RedCanyon"));
    EXPECT_FALSE(PLD::GetSavedVehicleRotation("RedCanyon"));
}

TEST_F(PlayerStateTest, OwnedVansAreOneSharedRecordAndAddingAnOwnedOneWritesNothing) {
    PLD::AddPlayerVehicle(9);
    // Both lists share the record itself, not equal copies, so progress on a van is seen through
    // either.
    EXPECT_EQ(PLD::GetPlayerVehicles()[0], PLD::GetGivenPlayerVehicles()[0]);
    EXPECT_TRUE(PLD::HasVehicle(9));
    EXPECT_FALSE(PLD::HasVehicle(1));
    EXPECT_EQ(PLD::GetPlayerVehicle(1), nullptr);

    // With the file gone, a write would bring it back, so its absence after the call shows that
    // adding an owned van wrote nothing.
    std::filesystem::remove(File());
    PLD::AddPlayerVehicle(9);
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(PLD::GetPlayerVehiclesCount(), 1);

    // Choosing a van the player does not own leaves no current van.
    PLD::SetCurrentPlayerVehicle(1);
    EXPECT_EQ(PLD::GetCurrentPlayerVehicle(), nullptr);
    PLD::SetCurrentPlayerVehicle(9);
    EXPECT_EQ(PLD::GetCurrentPlayerVehicle(), PLD::GetPlayerVehicle(9));
}

TEST_F(PlayerStateTest, VideoProgressIsMadeForEveryVanPricedInVideosOnce) {
    PLD::AddAllVehicleRVs();
    PLD::IncreaseVehicleRV(4);
    PLD::IncreaseVehicleRV(1);  // priced in currency: no entry, left alone
    // Repeating the call neither doubles the entries nor resets their progress: van 4 still has
    // the 1 counted above. Free van 9 gets no entry.
    PLD::AddAllVehicleRVs();
    const auto& entries = PLD::Get().vehicleRVs;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].vehicleId, 3);
    EXPECT_EQ(entries[0].requiredRV, 5);
    EXPECT_EQ(PLD::GetVehicleRV(4)->currentRV, 1);
    EXPECT_EQ(PLD::GetVehicleRV(4)->requiredRV, 12);
    EXPECT_EQ(PLD::GetVehicleRV(1), nullptr);
}

TEST_F(PlayerStateTest, TheSavedItemListIsStoredAsItsTextAndMarksTheInventorySaved) {
    EXPECT_FALSE(PLD::IsInventorySaved());
    // This JSON is stored as a string inside the player's JSON, so its quotes must survive the
    // trip out and back. The comparison is on the text, not on the parsed items.
    const std::string list = R"([{"itemId":4,"stackCount":1},{"itemId":2,"stackCount":12}])";
    PLD::SaveInventoryJson(list);
    Restart();
    EXPECT_TRUE(PLD::IsInventorySaved());
    EXPECT_EQ(PLD::GetSavedInventoryJson(), list);
}

TEST_F(PlayerStateTest, ResetWipesPreferencesAndTheFileAndStartsFresh) {
    Preferences::SetInt("RadioState", 1);
    Preferences::Save();
    PLD::SetPlayerName("Ada");
    PLD::Reset();
    // Checked before a getter is called, because reading the state loads it and writes a fresh
    // file. The name read further down does just that, and the last check finds the file again.
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_FALSE(Preferences::HasKey("RadioState"));
    // Reading the preferences again shows that the wipe reached their storage and not just the
    // copy in memory.
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("RadioState"));
    EXPECT_EQ(PLD::GetPlayerName(), "Player");
    EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(PlayerStateTest, AForcedWipeRunsOnceForANewVersionAndOtherwiseOnlyRewrites) {
    // The settings carry version 1; a new player has 0.
    Preferences::SetString("QUINTAREL_PLAYER_NAME", "Ada");
    PLD::SetPlayerName("Ada");
    PLD::TryToDeletePrefs();
    EXPECT_EQ(PLD::GetPlayerName(), "Player");
    EXPECT_FALSE(Preferences::HasKey("QUINTAREL_PLAYER_NAME"));
    // The wipe records the version it ran for, so the next call finds equal versions and leaves
    // the new name alone.
    EXPECT_EQ(PLD::Get().lastForceDeletePrefsVersion, 1);

    PLD::SetPlayerName("Bo");
    // Setting the map writes nothing by itself, so its survival proves that the later call saved
    // the state.
    PLD::SetSelectedMap(2);
    PLD::TryToDeletePrefs();
    Restart();
    EXPECT_EQ(PLD::GetPlayerName(), "Bo");
    EXPECT_EQ(PLD::GetSelectedMap(), 2) << "the equal-version call still writes the file";
}

// ---- without the catalogue and settings ----

class PlayerStateWithoutGameDataTest : public PlayerStateTest {
protected:
    // Constructed after the base class's gameData, so it takes over and hides the catalogue and
    // settings placed there.
    ContentFolder content;  // empty: no "SOs/Data/DB", no "SOs/Settings/GameSettings"
};

TEST_F(PlayerStateWithoutGameDataTest, CallersFallBackToDefaultsAndTheGapIsLoggedOnce) {
    PLD::SetPlayerName("Ada");
    // Stands in for a player whose last wipe was a later one. Without settings there is no version
    // to compare with, and the 4 must not lead to a wipe.
    PLD::Get().lastForceDeletePrefsVersion = 4;
    log.Clear();
    PLD::GiveInitialCurrency();
    PLD::AddAllVehicleRVs();
    PLD::AddAllVehicleRVs();
    PLD::TryToDeletePrefs();
    PLD::TryToDeletePrefs();
    // The amounts equal those in the fixture's settings, but here they come from the code's
    // fallback.
    EXPECT_EQ(PLD::GetSoftCurrency(), 100);
    EXPECT_EQ(PLD::GetHardCurrency(), 3);
    EXPECT_TRUE(PLD::Get().vehicleRVs.empty());
    EXPECT_EQ(PLD::GetPlayerName(), "Ada") << "no wipe on a version the build does not state";
    // One error for the catalogue and one for the settings, although both are asked for
    // repeatedly.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("SOs/Data/DB", LogLevel::Error));
    EXPECT_TRUE(log.Contains("SOs/Settings/GameSettings", LogLevel::Error));

    PLD::ResetPlayer();
    // The reset pays the starting amount from the same fallback, so it works without settings as
    // well.
    EXPECT_EQ(PLD::GetSoftCurrency(), 100);
}

// ---- the cloud copy ----

class PlayerCloudTest : public PlayerStateTest {
protected:
    void SetUp() override {
        // Signing in completes in a later frame, so a step is needed before the tests use the
        // service.
        SavedGames::SignIn(nullptr);
        Step();
    }
    // Runs the call and the frames the service needs; "success", "fail" or "" for no answer.
    std::string Run(void (*call)(std::function<void()>, std::function<void()>)) {
        // The callbacks append and do not assign, so an answer given twice or both ways shows as
        // "successfail" or the like. They refer to this local string, so they have to run within
        // the four frames stepped here.
        std::string outcome;
        call([&] { outcome += "success"; }, [&] { outcome += "fail"; });
        Step(4);
        return outcome;
    }

public:
    // Public because the case table calls it through a PlayerCloudTest reference, which a test
    // class derived from it may not do with a protected member.
    void PutInCloud(std::string_view text) {
        // A game must be open before it can be committed, so the commit happens in the open's
        // callback. That runs in a later frame, so the text is copied into the callback instead of
        // being held as a view.
        SavedGames::OpenWithAutomaticConflictResolution(
            PLD::CLOUD_SAVE_NAME, DataSource::ReadCacheOrNetwork,
            ConflictResolutionStrategy::UseLongestPlaytime,
            [text = std::string(text)](auto, const SavedGameMetadata& game) {
                SavedGames::CommitUpdate(game, {"test", 0}, {text.begin(), text.end()}, nullptr);
            });
        Step(3);
    }
};

TEST_F(PlayerCloudTest, ACopySavedToTheCloudReplacesTheLocalStateWhenLoaded) {
    PLD::SetPlayerName("Ada");
    PLD::SetCurrentSessionTime(3600);
    std::string outcome;
    PLD::SaveToCloud([&] { outcome = "success"; }, [&] { outcome = "fail"; });
    // Comes between the call and the frames that carry it out, so the cloud copy must hold the
    // text as it was when SaveToCloud was called.
    PLD::SetPlayerName("Changed after the call");
    Step(4);
    EXPECT_EQ(outcome, "success");
    EXPECT_TRUE(log.Contains("Save status: Success", LogLevel::Info));
    EXPECT_TRUE(std::filesystem::exists(cloud / "PlayerLocalDataSave.data"));

    SavedGameMetadata game;
    SavedGames::OpenWithAutomaticConflictResolution(PLD::CLOUD_SAVE_NAME, DataSource::ReadCacheOrNetwork,
                                                    ConflictResolutionStrategy::UseLongestPlaytime,
                                                    [&](auto, const auto& meta) { game = meta; });
    Step();
    EXPECT_TRUE(game.description.starts_with("Saved at "));
    // The session time is stored as the play time, which the longest-playtime strategy above uses
    // to choose between conflicting copies.
    EXPECT_EQ(game.totalTimePlayed, 3600);

    // A local change made after the save. It has to disappear, since loading replaces the state as
    // a whole and does not merge the two.
    PLD::AddPlayerVehicle(9);
    EXPECT_EQ(Run(PLD::LoadFromCloud), "success");
    EXPECT_EQ(PLD::GetPlayerName(), "Ada") << "the text taken at the call";
    EXPECT_FALSE(PLD::HasVehicle(9));
    EXPECT_TRUE(log.Contains("Data loaded from cloud.", LogLevel::Info));
    Restart();
    EXPECT_EQ(PLD::GetPlayerName(), "Ada") << "the local file was written too";
}

TEST_F(PlayerCloudTest, AFailedCommitCallsOnFail) {
    SavedGames::FailNext(SavedGameOperation::Commit);
    EXPECT_EQ(Run(PLD::SaveToCloud), "fail");
    EXPECT_TRUE(log.Contains("Save status: InternalError", LogLevel::Info));

    // An open that fails is reported by a different message from a commit that fails, but the
    // caller gets the same single answer.
    SavedGames::FailNext(SavedGameOperation::Open);
    EXPECT_EQ(Run(PLD::SaveToCloud), "fail");
    EXPECT_TRUE(log.Contains("Failed to open saved game.", LogLevel::Error));

    // No failure is arranged this time: being signed out is enough, and the caller still hears
    // back instead of waiting.
    SavedGames::SignOut();
    EXPECT_EQ(Run(PLD::SaveToCloud), "fail");
}

TEST_F(PlayerCloudTest, ALoadThatCannotUseTheCopyFailsAndKeepsTheLocalState) {
    struct Case {
        const char* name;
        std::function<void(PlayerCloudTest&)> arrange;
        const char* warning;
    };
    // The cases follow the load's steps in turn: opening, reading, finding bytes at all, then
    // parsing them. In the read case the copy is stored first and the failure set afterwards, so
    // that it falls on the load under test.
    const Case cases[] = {
        {"open fails", [](auto&) { SavedGames::FailNext(SavedGameOperation::Open); },
         "Cloud save açılamadı. Local veriye geçiliyor..."},
        {"read fails",
         [](auto& t) { t.PutInCloud(PLD().ToJson()), SavedGames::FailNext(SavedGameOperation::Read); },
         "Cloud'da veri bulunamadı veya veri boş. Local veriye geçiliyor..."},
        {"nothing saved", [](auto&) {}, "Cloud'da veri bulunamadı veya veri boş. Local veriye geçiliyor..."},
        {"not JSON", [](auto& t) { t.PutInCloud("{\"playerName\":\"Ad"); },
         "Cloud data deserialize edilemedi. Local veriye geçiliyor..."},
        {"not an object", [](auto& t) { t.PutInCloud("null"); },
         "Cloud data deserialize edilemedi. Local veriye geçiliyor..."},
        {"not UTF-8", [](auto& t) { t.PutInCloud("{\"playerName\":\"\xff\xfe\"}"); },
         "Cloud data deserialize edilemedi. Local veriye geçiliyor..."},
    };
    PLD::SetPlayerName("Local");
    const std::string local = FileText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a copy stored by an earlier case would still be there when "nothing saved"
        // runs.
        std::filesystem::remove_all(cloud);
        c.arrange(*this);
        // Cleared after the arranging, which uses the service itself and might log, so the single
        // entry below belongs to the load.
        log.Clear();
        EXPECT_EQ(Run(PLD::LoadFromCloud), "fail");
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(c.warning, LogLevel::Warning));
        // The file is compared as well as the name, since a failed load must not write the state
        // either.
        EXPECT_EQ(FileText(), local);
        EXPECT_EQ(PLD::GetPlayerName(), "Local");
    }
}

TEST_F(PlayerCloudTest, NoBadCopyReplacesTheLocalState) {
    PLD::SetPlayerName("Local");
    const std::string local = FileText();
    std::vector<BadFile> files = testing_support::BadJsonFiles();
    files.push_back({"positions nested 100,000 deep", DeeplyNestedPositions()});
    for (const BadFile& bad : files) {
        SCOPED_TRACE(bad.name);
        PutInCloud(bad.bytes);
        log.Clear();
        EXPECT_EQ(Run(PLD::LoadFromCloud), "fail");
        EXPECT_EQ(log.Entries().size(), 1u);
        // An empty copy is reported as no data, by a message that does not name the save, so it is
        // exempt from this check.
        EXPECT_TRUE(bad.bytes.empty() || log.Contains(PLD::CLOUD_SAVE_NAME, LogLevel::Warning));
        // This differs from a bad local file, which makes the game start fresh: here there is a
        // good state to keep, so nothing is replaced.
        EXPECT_EQ(FileText(), local);
        EXPECT_EQ(PLD::GetPlayerName(), "Local");
    }
}

TEST_F(PlayerCloudTest, ACopyWithWrongOrMissingFieldsLoadsWithDefaultsAndOneWarning) {
    PutInCloud(R"({"playerName":"Cloud","currentLevel":"high","playerVehicles":[{"id":9}],)"
               R"("currentPlayerVehicle":{"id":9},"thirst":500})");
    log.Clear();
    // A copy that parses as an object is used even with faults in it, by the same repairs as the
    // local file: "high" gives level 1 and a thirst of 500 becomes 100.
    EXPECT_EQ(Run(PLD::LoadFromCloud), "success");
    EXPECT_EQ(PLD::GetPlayerName(), "Cloud");
    EXPECT_EQ(PLD::GetCurrentLevel(), 1);
    EXPECT_EQ(PLD::GetThirst(), 100);
    // The current van from the copy is joined to the owned record here too, so both calls return
    // the same pointer.
    EXPECT_EQ(PLD::GetCurrentPlayerVehicle(), PLD::GetPlayerVehicle(9));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
