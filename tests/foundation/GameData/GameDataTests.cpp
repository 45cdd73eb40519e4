/*
 * Checks that the catalogue and the game settings load from JSON resources, and that entries are
 * found by id. The catalogue names list resources and those lists name the entries, so the
 * fixture's helpers write that chain file by file before DBSO::Instance() first reads it. Loaded
 * and failed results stay until Resources::Reset(). The log is checked along with the data: a good
 * load leaves it empty, and a bad resource is reported by its path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/GameData/DBSO.h"
#include "engine/Content/Resources.h"
#include "foundation/GameData/GameSettingsSO.h"
#include "tests/support/BadFiles.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

namespace {

// Keeps the listing order and any repeated ids, so that tests can check both. Each entry is
// dereferenced, so none may be null.
template <class T>
std::vector<int32_t> IdsOf(const std::vector<T*>& entries) {
    std::vector<int32_t> ids;
    for (const T* entry : entries) ids.push_back(entry->id);
    return ids;
}

class GameDataContentTest : public ContentFolderTest {
protected:
    // The text in `more` is pasted in before the closing brace, so it has to begin with a comma:
    // R"(,"priceType":3)" gives {"$type":"VehicleSO","id":9,"Name":"Starter","priceType":3}.
    void Vehicle(const std::string& path, int id, const std::string& name, const std::string& more = "") {
        Write(path + ".json", R"({"$type":"VehicleSO","id":)" + std::to_string(id) + R"(,"Name":")" + name +
                                  "\"" + more + "}");
    }
    // Both arguments are the inside of a JSON array: quoted resource paths without ".json",
    // separated by commas. An empty string gives an empty list.
    void Db(const std::string& vehicles, const std::string& scenes = "") {
        Write("SOs/Data/DB.json",
              R"({"$type":"DBSO","vehicleSOList":"SOs/Data/Vans","sceneSOList":"SOs/Data/Places"})");
        Write("SOs/Data/Vans.json", R"({"$type":"SOList","list":[)" + vehicles + "]}");
        Write("SOs/Data/Places.json", R"({"$type":"SOList","list":[)" + scenes + "]}");
    }
};

TEST_F(GameDataContentTest, TheCatalogueAndSettingsLoadFromTheirResourcePaths) {
    Vehicle("V/Starter", 9, "Starter", R"(,"priceType":3)");
    Vehicle("V/Rover", 3, "Rover", R"(,"priceType":2,"price":6)");
    Write("S/Lobby.json", R"({"$type":"SceneSO","id":0})");
    Write("S/Canyon.json", R"({"$type":"SceneSO","id":2,"sceneType":1,"isLocked":true})");
    Db(R"("V/Starter","V/Rover")", R"("S/Lobby","S/Canyon")");
    Write("SOs/Settings/GameSettings.json",
          R"({"$type":"GameSettingsSO","forceDeletePrefsVersion":4,"initialSC":250,"initialHC":7})");

    DBSO* db = DBSO::Instance();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(DBSO::Instance(), db);
    EXPECT_EQ(IdsOf(db->GetSceneSOs()), (std::vector<int32_t>{0, 2}));
    // Id 9 comes before 3 because the listing follows the file and does not sort.
    EXPECT_EQ(IdsOf(db->GetVehicleSOs()), (std::vector<int32_t>{9, 3}));
    const VehicleSO* starter = db->GetVehicleSO(9);
    ASSERT_NE(starter, nullptr);
    // The file holds the integer 3 for Free and 2 for RV, so renumbering PriceType would change
    // what existing content means.
    EXPECT_EQ(starter->priceType, VehicleSO::PriceType::Free);
    EXPECT_EQ(starter->Name(), "Starter");
    EXPECT_EQ(db->GetVehicleSO(3)->priceType, VehicleSO::PriceType::RV);
    EXPECT_EQ(db->GetVehicleSO(3)->price, 6);
    EXPECT_EQ(db->GetVehicleSO(77), nullptr);
    // The lobby's file has no sceneType, so this is the field's default. Its id of 0 is an
    // ordinary id that can be looked up.
    EXPECT_EQ(db->GetSceneSO(0)->sceneType, SceneSO::SceneType::Default);
    EXPECT_EQ(db->GetSceneSO(2)->sceneType, SceneSO::SceneType::Game);
    EXPECT_TRUE(db->GetSceneSO(2)->isLocked);

    const GameSettingsSO* settings = GameSettingsSO::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->forceDeletePrefsVersion, 4);
    EXPECT_EQ(settings->initialSC, 250);
    EXPECT_EQ(settings->initialHC, 7);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GameDataContentTest, EachListingIsAFreshList) {
    Write("S/Lobby.json", R"({"$type":"SceneSO","id":0})");
    Db("", R"("S/Lobby")");
    std::vector<SceneSO*> scenes = DBSO::Instance()->GetSceneSOs();
    // The caller may change the vector it received; the next listing still has its one scene.
    scenes.clear();
    EXPECT_EQ(DBSO::Instance()->GetSceneSOs().size(), 1u);
}

// Derives from EngineTest and not from ContentFolderTest, so it reads the shipped content instead
// of files written by a test.
class ShippedGameDataTest : public testing_support::EngineTest {};

// The game reads the shipped catalogue at every start: it loads without a complaint.
TEST_F(ShippedGameDataTest, TheCatalogueAndSettingsReadCleanly) {
    DBSO* db = DBSO::Instance();
    ASSERT_NE(db, nullptr);
    EXPECT_FALSE(db->GetVehicleSOs().empty());
    EXPECT_FALSE(db->GetSceneSOs().empty());
    EXPECT_NE(GameSettingsSO::Instance(), nullptr);
    EXPECT_TRUE(log.Entries().empty());
    // A repeated id hides the later entry from every lookup by id, and saved ids point at the first.
    for (std::vector<int32_t> ids : {IdsOf(db->GetVehicleSOs()), IdsOf(db->GetSceneSOs())}) {
        // Sorting puts equal ids side by side, which is what adjacent_find needs. The loop
        // variable is a copy, so it can be sorted.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    }
}

TEST_F(GameDataContentTest, ADuplicatedIdGivesTheFirstEntryInListOrder) {
    Vehicle("V/A", 5, "First");
    Vehicle("V/B", 5, "Second");
    Db(R"("V/A","V/B")");
    // Both files carry id 5, and "V/A" stands first in the list, so its entry answers.
    EXPECT_EQ(DBSO::Instance()->GetVehicleSO(5)->Name(), "First");
}

TEST_F(GameDataContentTest, AnEntryOfAnotherKindIsSkippedWithALogLineAndTheRestIsListed) {
    Vehicle("V/A", 1, "Van");
    Write("S/Lobby.json", R"({"$type":"SceneSO","id":2,"Name":"Lobby"})");
    Vehicle("V/C", 3, "Other van");
    Db(R"("V/A","S/Lobby","V/C")");
    // The scene stands between two vans, so {1, 3} shows that skipping it does not end the
    // listing.
    EXPECT_EQ(IdsOf(DBSO::Instance()->GetVehicleSOs()), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("'Lobby'", LogLevel::Error));
    // Id 2 belongs to the scene, and a lookup among vehicles must not return it as one.
    EXPECT_EQ(DBSO::Instance()->GetVehicleSO(2), nullptr);
    EXPECT_TRUE(DBSO::Instance()->GetSceneSOs().empty()) << "a list the catalogue does not name is empty";
}

TEST_F(GameDataContentTest, MissingOrMistypedResourcesAreNoneAndReportedOnce) {
    EXPECT_EQ(DBSO::Instance(), nullptr);
    EXPECT_EQ(DBSO::Instance(), nullptr);
    // The file exists but holds another type, which counts as no settings at all.
    Write("SOs/Settings/GameSettings.json", R"({"$type":"DBSO"})");
    EXPECT_EQ(GameSettingsSO::Instance(), nullptr);
    EXPECT_EQ(GameSettingsSO::Instance(), nullptr);
    // Callers that cannot do without settings get a default object, with 100 here and version 1
    // below.
    EXPECT_EQ(GameSettingsSO::InstanceOrDefaults().initialSC, 100);
    EXPECT_EQ(GameSettingsSO::InstanceOrDefaults().forceDeletePrefsVersion, 1);
    // Two resources failed over six calls, yet there are two errors: a failure is remembered and
    // not reported again.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("SOs/Data/DB", LogLevel::Error));
    EXPECT_TRUE(log.Contains("SOs/Settings/GameSettings", LogLevel::Error));
}

TEST_F(GameDataContentTest, EveryBadCatalogueFileIsRefusedByNameAndCallersGoOnWithoutIt) {
    for (const testing_support::BadFile& bad : testing_support::BadReaderFiles("catalogue")) {
        SCOPED_TRACE(bad.name);
        Write("SOs/Data/DB.json", bad.bytes);
        // Drops the result of the previous round, which would otherwise answer for the new file.
        // The log is cleared too, so that each bad file has to cause its own complaint.
        Resources::Reset();
        log.Clear();
        // A bad file may still give an object, and then its lists must be empty.
        if (const DBSO* db = DBSO::Instance()) {
            EXPECT_TRUE(db->GetVehicleSOs().empty());
            EXPECT_TRUE(db->GetSceneSOs().empty());
        }
        EXPECT_TRUE(testing_support::RefusedNaming(log, "SOs/Data/DB"));
    }
    // A valid file after all the bad ones shows that no failure outlives a reset.
    Write("SOs/Data/DB.json", testing_support::ValidFixture("catalogue"));
    Resources::Reset();
    log.Clear();
    EXPECT_NE(DBSO::Instance(), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
