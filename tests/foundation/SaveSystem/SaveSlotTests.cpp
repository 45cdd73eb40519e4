/*
 * Saves scenes to numbered slots, changes or destroys what was saved, loads the slots back and
 * compares. LevelManager starts saves and loads and raises the events, while SaveLoadManager
 * handles the data and info file of a slot and keeps the templates from which missing objects are
 * made. A save needs both worker tasks and main-thread frames to finish, which SaveAndWait drives;
 * a load restores values at once, but some of its effects are checked after a Step. The bad-file
 * tests check that an unreadable file is refused, named in the log and kept on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Rendering/RenderBackend.h"
#include "engine/Tasks/WorkerTasks.h"
#include "engine/Core/Time.h"
#include "foundation/Options/GameplayOptions.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "foundation/SaveSystem/LevelManager.h"
#include "foundation/SaveSystem/SaveLoadManager.h"
#include "foundation/SaveSystem/SaveableObject.h"
#include "tests/support/BadFiles.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

namespace {
// A component with one value to save. Its state travels as a separate Record, so slot code can
// handle it through the SaveRecord base without knowing this type.
struct Fuel : Behaviour, ISaveableComponent {
    struct Record : SaveRecord {
        CAMPER_FIELDS(Record, SaveRecord, litres)
    public:
        float litres = 0;
    };
    // The default differs from the litres the tests compare, so a component that was added again
    // but not filled from its record would stand out.
    float litres = 60;
    std::unique_ptr<SaveRecord> SaveMembers() override {
        auto r = std::make_unique<Record>();
        r->litres = litres;
        return r;
    }
    void LoadMembers(const SaveRecord& data) override {
        // A record of another type is ignored and leaves the litres unchanged.
        if (auto* r = dynamic_cast<const Record*>(&data)) litres = r->litres;
    }
};
}  // namespace
CAMPER_REGISTER_TYPE(Fuel)
CAMPER_REGISTER_TYPE_AS(Fuel::Record, "Fuel.Record")

class SaveSlots : public ContentFolderTest {
protected:
    void SetUp() override {
        runtime->SetRenderBackend(&renderer);
        SaveLoadManager::CreateInstance();
        LevelManager::CreateInstance();
        levels = LevelManager::Instance();
        slots = SaveLoadManager::Instance();
        Step();  // the load screen starts
    }
    void TearDown() override {
        // A save job may still be running when a test ends, so it finishes before the base class
        // takes the rest down.
        WorkerTasks::WaitIdle();
        ContentFolderTest::TearDown();
    }
    // Puts the fuel two levels below the saveable object, so a slot has to record where in the
    // hierarchy a component sits, here Tank/Inner.
    SaveableObject* Van(const char* name, float litres) {
        SceneObject* van = SceneObject::Create(name);
        auto* saveable = van->AddComponent<SaveableObject>();
        SceneObject* tank = SceneObject::Create("Tank", &van->GetTransform());
        SceneObject* inner = SceneObject::Create("Inner", &tank->GetTransform());
        inner->AddComponent<Fuel>()->litres = litres;
        return saveable;
    }
    // TrySaveCurrentGameToIndex only starts the save. Each round lets the worker finish and then
    // runs a frame so that the main thread can take up the result; 200 rounds bound the wait, so a
    // stuck save fails instead of hanging. The end of the wait says nothing about success, as a
    // failed write also leaves IsSaving() false.
    void SaveAndWait(int slot) {
        ASSERT_TRUE(levels->TrySaveCurrentGameToIndex(slot));
        for (int i = 0; i < 200 && levels->IsSaving(); ++i) {
            WorkerTasks::WaitIdle();
            Step();
        }
        ASSERT_FALSE(levels->IsSaving());
    }
    // A template of a van with a fuel tank inside, registered for slots to make copies of.
    Template* VanTemplate(const Guid& mold) {
        // The template lives in the holding scene. Tests that use it count the vans in play and
        // expect it to be left out.
        SceneObject* root = SceneObject::Create("Van", runtime->HoldingScene());
        root->AddComponent<SaveableObject>()->SetMoldpieceGuid(mold);
        SceneObject* tank = SceneObject::Create("Tank", &root->GetTransform());
        SceneObject::Create("Inner", &tank->GetTransform())->AddComponent<Fuel>();
        auto* made = static_cast<Template*>(Resources::AddManual("Saves/Van", std::make_unique<Template>()));
        made->SetRoot(*root);
        // A slot links a missing object to its template through the mold guid, which the root
        // already carries at this point.
        slots->AddMoldpiece(*made);
        return made;
    }
    static float Litres(SaveableObject& van) {
        // There are no null checks: the van must have Tank/Inner with a Fuel on it, so this cannot
        // be called once the component is destroyed.
        return van.GetTransform().Find("Tank/Inner")->GetSceneObject().GetComponent<Fuel>()->litres;
    }
    static void Put(const std::filesystem::path& path, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the next call reads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string Take(const std::filesystem::path& path) {
        // A missing file gives an empty string, not an error; binary mode keeps the bytes as they
        // are.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string Fixture(const std::string& folder, const std::string& name) {
        return Take(testing_support::FixturesFolder() / folder / name);
    }
    // The bad files of a fixture folder: every one but the valid examples.
    static std::vector<testing_support::BadFile> BadFixtures(const std::string& folder) {
        std::vector<testing_support::BadFile> files;
        for (const auto& entry : std::filesystem::directory_iterator(testing_support::FixturesFolder() / folder))
            if (!entry.path().filename().string().starts_with("valid"))
                files.push_back({entry.path().filename().string(), Take(entry.path())});
        return files;
    }
    // The copies a file was moved aside to.
    static std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& path) {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
            if (entry.path().filename().string().starts_with(path.filename().string() + ".broken-"))
                out.push_back(entry.path());
        return out;
    }
    static void EmptySaveFolder() {
        std::filesystem::remove_all(SaveLoadManager::GetSaveDirectory());
        // Called again for its effect: the folder was just removed, and Put cannot bring it back,
        // as an ofstream creates files but not directories.
        SaveLoadManager::GetSaveDirectory();
    }

    NullRenderBackend renderer;
    LevelManager* levels = nullptr;
    SaveLoadManager* slots = nullptr;
};

namespace {
Guid G(const char* text) {
    Guid g;
    EXPECT_TRUE(Guid::TryParse(text, g));
    return g;
}
// The identities the slot fixtures were written with.
const Guid FIXTURE_MOLD = G("6d6f6c64-0000-4000-8000-000000000001");
// Van A is the one with 40 litres and van B the one with 10, which is how the version test tells
// them apart.
const Guid FIXTURE_VAN_A = G("a0000000-0000-4000-8000-00000000000a");
const Guid FIXTURE_VAN_B = G("b0000000-0000-4000-8000-00000000000b");

// A record whose fields nest `depth` lists deep.
struct DeepRecord : SaveRecord {
    size_t depth = 0;
    void WriteFields(nlohmann::json& json, WriteContext&) const override {
        nlohmann::json inner = 0;
        // Wraps the value once per pass, so depth 2 gives [[0]]. The result goes under the field
        // name that a Fuel record uses.
        for (size_t i = 0; i < depth; ++i) inner = nlohmann::json::array({std::move(inner)});
        json["litres"] = std::move(inner);
    }
};
}  // namespace
CAMPER_REGISTER_TYPE_AS(DeepRecord, "Deep.Record")

TEST_F(SaveSlots, ASlotRoundTripsPlacementsComponentsAndRemovesWhatWasNotSaved) {
    SaveableObject* a = Van("Van A", 40);
    SaveableObject* b = Van("Van B", 10);
    a->GetTransform().SetPosition({1, 2, 3});
    Step();
    EXPECT_EQ(levels->SaveableCount(), 2u);
    int saved = 0;
    levels->GameSaved.Add([&] { ++saved; });
    SaveAndWait(3);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(levels->CurrentSaveFileIndex(), 3);
    EXPECT_TRUE(slots->SaveFileExists(3));
    // The explicit length keeps the zero bytes, at which a string built from the literal alone
    // would be cut off.
    EXPECT_EQ(Take(SaveLoadManager::GetSaveDataPath(3)).substr(0, 8), std::string("CSAV\x02\0\0\0", 8));
    EXPECT_EQ(Take(SaveLoadManager::GetSaveInfoPath(3)).substr(0, 8), std::string("CMET\x02\0\0\0", 8));

    // Change everything, add a newcomer, then take the slot back.
    a->GetTransform().SetPosition({9, 9, 9});
    a->GetSceneObject().GetTransform().Find("Tank/Inner")->GetSceneObject().GetComponent<Fuel>()->litres = 0;
    // With the component gone, the load cannot just set a value; it has to add a Fuel at
    // Tank/Inner and fill it with the saved 40.
    Object::DestroyImmediate(a->GetSceneObject().GetTransform().Find("Tank/Inner")->GetSceneObject().GetComponent<Fuel>());
    SaveableObject* newcomer = Van("Newcomer", 5);
    // A Ref turns false once its object is destroyed, so it can still be tested after the load,
    // when the plain pointer no longer can.
    Ref<SceneObject> newcomerRef(&newcomer->GetSceneObject());
    Step();
    ASSERT_TRUE(levels->TryLoadGame(3));
    Step();
    EXPECT_FALSE(newcomerRef);
    EXPECT_NEAR(a->GetTransform().Position().x, 1, 1e-5);
    Fuel* restored = a->GetSceneObject().GetTransform().Find("Tank/Inner")->GetSceneObject().GetComponent<Fuel>();
    ASSERT_NE(restored, nullptr);  // added again where it was
    EXPECT_FLOAT_EQ(restored->litres, 40);
    (void)b;

    auto infos = slots->LoadSavesInfo(10);
    ASSERT_TRUE(infos);
    ASSERT_EQ(infos->size(), 1u);
    EXPECT_EQ((*infos)[0]._scene, "Main");
    ASSERT_TRUE((*infos)[0]._screenshot._image);
    EXPECT_EQ((*infos)[0]._screenshot._image->width, 320);
    // Above the limit of 10 there is no result at all, while a count of 0 gives a result that
    // holds an empty list.
    EXPECT_FALSE(slots->LoadSavesInfo(11));
    EXPECT_TRUE(log.Contains("The max save files count is 10. You're trying to load 11 of them."));
    EXPECT_TRUE(slots->LoadSavesInfo(0)->empty());
}

TEST_F(SaveSlots, ASlotRecreatesMissingObjectsFromTheirTemplate) {
    auto tmpl = std::make_unique<Template>();
    SceneObject* root = SceneObject::Create("Crate", runtime->HoldingScene());
    auto* saveable = root->AddComponent<SaveableObject>();
    Guid mold = Guid::NewGuid();
    saveable->SetMoldpieceGuid(mold);
    auto* templ = static_cast<Template*>(Resources::AddManual("Saves/Crate", std::move(tmpl)));
    templ->SetRoot(*root);
    slots->AddMoldpiece(*templ);

    // glm::quat takes w first, so this is no rotation.
    SceneObject* crate = Instantiate(*templ, {4, 0, 0}, glm::quat(1, 0, 0, 0));
    Step();
    SaveAndWait(0);
    Object::DestroyImmediate(crate);
    Step();
    ASSERT_TRUE(levels->TryLoadGame(0));
    // Found by the name a copy gets, which shows that the object was made from the template; its x
    // of 4 comes from the slot.
    SceneObject* again = runtime->FindObject("Crate(Clone)");
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(again->GetTransform().Position().x, 4, 1e-5);
}

TEST_F(SaveSlots, RefusalsAndBrokenSlots) {
    // Indexes run from 0 to 9, so 10 and -1 lie just outside.
    EXPECT_FALSE(levels->TrySaveCurrentGameToIndex(10));
    EXPECT_FALSE(levels->TrySaveCurrentGameToIndex(-1));
    EXPECT_FALSE(levels->TrySaveCurrentGame());  // no current slot yet
    EXPECT_FALSE(levels->TryLoadGame(4));        // nothing saved there

    Van("Van", 30);
    Step();
    SaveAndWait(2);
    // A truncated data file and a header naming a foreign type are refused; other slots still list.
    SaveAndWait(5);
    {
        // The inner block closes the stream, so the two bytes are on disk before the slot is read.
        std::ofstream cut(SaveLoadManager::GetSaveDataPath(2), std::ios::binary | std::ios::trunc);
        cut << "xx";
    }
    EXPECT_FALSE(slots->LoadSceneSaveData(2));
    EXPECT_TRUE(log.Contains("the save data cannot be read"));
    EXPECT_TRUE(slots->LoadSceneSaveData(5));
    // The broken data went aside, so slot 2 is empty now.
    EXPECT_EQ(slots->LoadSavesInfo(10)->size(), 1u);
    // A slot without data makes TryLoadGame return false. Unreadable data that is still in place
    // lets it return true, as the bad-data test below expects.
    EXPECT_FALSE(levels->TryLoadGame(2));
}

TEST_F(SaveSlots, AFailedWriteRaisesTheFailureNotTheSave) {
    // The save is accepted and runs; the failure then shows in the event, in LastSaveSucceeded and
    // in the log. The current slot stays at -1, none, because a failed write does not make its
    // slot current.
    int saved = 0, failed = 0;
    levels->GameSaved.Add([&] { ++saved; });
    levels->GameSaveFailed.Add([&] { ++failed; });
    // The slot's data file cannot be written: a folder stands in its place.
    std::filesystem::create_directories(SaveLoadManager::GetSaveDataPath(1) / "blocked");
    SaveAndWait(1);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(failed, 1);
    // The job only reports; the main thread logs what it reported, naming the file.
    EXPECT_TRUE(log.Contains(SaveLoadManager::GetSaveDataPath(1).string(), engine::LogLevel::Error));
    EXPECT_FALSE(slots->IsBusy());
    EXPECT_FALSE(levels->LastSaveSucceeded());
    EXPECT_EQ(levels->CurrentSaveFileIndex(), -1);
}

TEST_F(SaveSlots, LoadingAnUnknownSceneEndsCleanly) {
    // An empty catalogue, so no scene name can be found in it.
    content.Write("Scenes/Catalogue.json", R"({"scenes": []})");
    int failed = 0;
    levels->LevelLoadFailed.Add([&] { ++failed; });
    // True means that loading has begun; the failure arrives during the following frames through
    // LevelLoadFailed.
    ASSERT_TRUE(levels->TryLoadScene("Atlantis"));
    Step(5);
    EXPECT_FALSE(levels->IsLoading());
    EXPECT_EQ(failed, 1);
    // The load screen has to open again after a failure, or the player would be left behind a
    // covered screen.
    EXPECT_FALSE(static_cast<InstantLoadScreen*>(levels->RuntimeLoadScreen())->Covered());
}

TEST_F(SaveSlots, ChildrenAndBodiesComeBackAndAutosaveKeepsItsOneClock) {
    SceneObject* cart = SceneObject::Create("Cart");
    SceneObject* wheel = SceneObject::Create("Wheel", &cart->GetTransform());
    SceneObject* ball = SceneObject::Create("Ball");
    ball->AddComponent<BoxCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    // Without gravity the velocity stays at (2, 0, 0) through the frames that the save takes.
    body->SetUseGravity(false);
    auto* saveable = cart->AddComponent<SaveableObject>();
    ReadContext context;
    // ReadFields resolves object references through this callback; a path other than the two names
    // gives null.
    context.findObject = [&](std::string_view path) -> SceneObject* {
        return path == "Wheel" ? wheel : path == "Ball" ? ball : nullptr;
    };
    // The nested braces build a JSON array holding one object for each of the two lists.
    saveable->ReadFields({{"_childrenToSave", {{{"object", "Wheel"}}}}, {"_rigidbodiesToSave", {{{"object", "Ball"}}}}},
                         context);
    wheel->GetTransform().SetLocalPosition({0, 0.3f, 1});
    body->SetVelocity({2, 0, 0});
    Step();
    SaveAndWait(6);
    wheel->GetTransform().SetLocalPosition({0, 0, 0});
    body->SetVelocity({0, 0, 0});
    ASSERT_TRUE(levels->TryLoadGame(6));
    // Read without a Step in between: position and velocity have to be back when TryLoadGame
    // returns.
    EXPECT_NEAR(wheel->GetTransform().LocalPosition().z, 1, 1e-5);
    EXPECT_NEAR(body->Velocity().x, 2, 1e-4);

    // Autosave: once a slot is current and the option is on, every delay of game time.
    int saves = 0;
    levels->GameSaved.Add([&] { ++saves; });
    GameplayOptions::Instance()->AutosaveEnabled().SetValue(true);
    levels->ResetAutoSaveTimer();
    // 1300 frames of 0.1 s are 130 s of game time, in which one autosave is expected. Waiting for
    // the worker before each frame lets a started save finish and raise GameSaved.
    for (int i = 0; i < 130 * 10; ++i) {
        WorkerTasks::WaitIdle();
        Step(1, 0.1f);
    }
    EXPECT_EQ(saves, 1);
    Time::SetTimeScale(0);
    // 200 frames of 1 s are more than the 130 s that brought a save, but with time scale 0 no game
    // time passes.
    for (int i = 0; i < 200; ++i) Step(1, 1.0f);
    EXPECT_EQ(saves, 1);  // a paused game does not save itself
}

TEST_F(SaveSlots, ManagersDroppedWithTheRunsContentLeaveNothingBehind) {
    Van("Van", 1);
    Step();
    ASSERT_TRUE(levels->TrySaveCurrentGameToIndex(7));
    // The worker's job is done but no frame has followed, so the save routine is still half way
    // and gets its next frames after the managers are gone.
    WorkerTasks::WaitIdle();
    Resources::Reset();  // the managers go while the load screen and its save routine are still there
    levels = nullptr;
    Step(3);
}

TEST_F(SaveSlots, SlotsOfEveryFormatVersionLoad) {
    // The scene has no vans, so both saved ones must be made from this template, whose guid is the
    // one in the fixtures.
    VanTemplate(FIXTURE_MOLD);
    // "valid-v1" was written before slot files had a header.
    for (const std::string version : {"valid-v1", "valid"}) {
        SCOPED_TRACE(version);
        EmptySaveFolder();
        Put(SaveLoadManager::GetSaveDataPath(4), Fixture("save-slot", version + ".sav"));
        Put(SaveLoadManager::GetSaveInfoPath(4), Fixture("save-meta", version + ".meta"));
        log.Clear();
        ASSERT_TRUE(levels->TryLoadGame(4));
        // Reading the older format is normal and must not be reported as an error.
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(levels->CurrentSaveFileIndex(), 4);
        Step();
        std::vector<SaveableObject*> vans = runtime->FindObjectsOfType<SaveableObject>();
        ASSERT_EQ(vans.size(), 2u);
        // The order of the search is not relied on; sorting by fuel puts the van with 40 litres
        // first.
        std::sort(vans.begin(), vans.end(), [](auto* a, auto* b) { return Litres(*a) > Litres(*b); });
        EXPECT_EQ(vans[0]->InstanceGuid(), FIXTURE_VAN_A);
        EXPECT_NEAR(vans[0]->GetTransform().Position().z, 3, 1e-5);
        EXPECT_NEAR(vans[0]->GetTransform().EulerAngles().y, 90, 1e-3);
        EXPECT_FLOAT_EQ(Litres(*vans[0]), 40);
        EXPECT_EQ(vans[1]->InstanceGuid(), FIXTURE_VAN_B);
        EXPECT_NEAR(vans[1]->GetTransform().Position().x, -4, 1e-5);
        EXPECT_FLOAT_EQ(Litres(*vans[1]), 10);

        std::optional<GameSaveInfo> info = slots->LoadSaveInfo(4);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->_scene, "Main");
        EXPECT_EQ(info->_dateTime.ToString(), "2025-06-01 12:00:00");
        ASSERT_TRUE(info->_screenshot._image);
        EXPECT_EQ(info->_screenshot._image->width, 16);
        EXPECT_EQ(slots->LoadSavesInfo(10)->size(), 1u);
        // Removed so that the next version has to create its vans again and cannot just update
        // these.
        for (SaveableObject* van : vans) Object::DestroyImmediate(&van->GetSceneObject());
    }
}

TEST_F(SaveSlots, BadSlotDataIsRefusedNamedAndKeptWhileTheSceneStaysAsItWas) {
    std::vector<testing_support::BadFile> files = BadFixtures("save-slot");
    {
        // Save data from the real encoder whose record is nested 5000 lists deep. It has to be
        // refused like the damaged fixtures, so reading must cope with such depth without
        // crashing.
        auto deep = std::make_shared<DeepRecord>();
        deep->depth = 5000;
        ObjectSaveData object;
        object.Components.push_back({"Tank/Inner", "Fuel", deep});
        files.push_back({"nested-5000-deep", SaveLoadManager::EncodeScenes({{"Main", {object}}})});
    }
    // Guards against an empty or partly missing fixture folder, with which the loop would pass
    // while testing little.
    ASSERT_GE(files.size(), 10u);
    // Registered so that a partly applied slot could create vans; finding just the one van
    // afterwards shows that none were made.
    VanTemplate(FIXTURE_MOLD);
    SaveableObject* van = Van("Van", 30);
    van->GetTransform().SetPosition({7, 0, 0});
    Step();
    const std::filesystem::path data = SaveLoadManager::GetSaveDataPath(4);
    int failed = 0;
    levels->GameSaveFailed.Add([&] { ++failed; });

    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const bool newer = file.name.starts_with("newer-version");
        EmptySaveFolder();
        Put(data, file.bytes);
        // A valid info file, so the refusal has to come from the data.
        Put(SaveLoadManager::GetSaveInfoPath(4), Fixture("save-meta", "valid.meta"));
        log.Clear();
        // Not always -1: once a round has saved to slot 4 successfully, later rounds start with 4
        // as the current slot.
        const int current = levels->CurrentSaveFileIndex();
        // Returns true even though the slot is refused, so the log and the unchanged scene are
        // what tell.
        EXPECT_TRUE(levels->TryLoadGame(4));
        EXPECT_TRUE(log.Contains("Game with save id ''4'' is invalid."));
        EXPECT_TRUE(log.Contains("'" + data.string() + "'"));
        if (newer) {
            EXPECT_TRUE(log.Contains("format version 3"));
        }
        Step();
        EXPECT_EQ(runtime->FindObjectsOfType<SaveableObject>().size(), 1u);
        EXPECT_NEAR(van->GetTransform().Position().x, 7, 1e-5);
        EXPECT_FLOAT_EQ(Litres(*van), 30);
        EXPECT_EQ(levels->CurrentSaveFileIndex(), current);

        // The player's file is kept: in place for a newer game, else aside where no save reaches it.
        std::vector<std::filesystem::path> aside = MovedAside(data);
        if (newer) {
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(Take(data), file.bytes);
        } else {
            EXPECT_TRUE(slots->LoadSavesInfo(10)->empty());
            EXPECT_FALSE(std::filesystem::exists(data));
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(Take(aside[0]), file.bytes);
        }
        const int failedBefore = failed;
        // Saving to the same slot works once the bad file is aside. Over a newer file it fails and
        // raises GameSaveFailed. Either way the kept bytes must be the same afterwards.
        SaveAndWait(4);
        EXPECT_EQ(levels->LastSaveSucceeded(), !newer);
        EXPECT_EQ(failed, failedBefore + (newer ? 1 : 0));
        EXPECT_EQ(Take(newer ? data : aside[0]), file.bytes);
    }
}

TEST_F(SaveSlots, BadSlotHeadersAreRefusedNamedAndKept) {
    const std::filesystem::path header = SaveLoadManager::GetSaveInfoPath(4);
    for (const auto& file : BadFixtures("save-meta")) {
        SCOPED_TRACE(file.name);
        const bool newer = file.name.starts_with("newer-version");
        EmptySaveFolder();
        // The data is valid here, yet the slot is left out of the list because its header cannot
        // be read.
        Put(SaveLoadManager::GetSaveDataPath(4), Fixture("save-slot", "valid.sav"));
        Put(header, file.bytes);
        log.Clear();
        EXPECT_FALSE(slots->LoadSaveInfo(4));
        EXPECT_TRUE(log.Contains("'" + header.string() + "'"));
        EXPECT_TRUE(slots->LoadSavesInfo(10)->empty());
        std::vector<std::filesystem::path> aside = MovedAside(header);
        if (newer) {
            EXPECT_TRUE(log.Contains("format version 3"));
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(Take(header), file.bytes);
            // A newer header alone blocks the save, although the data file next to it has a format
            // this game can read.
            SaveAndWait(4);
            EXPECT_FALSE(levels->LastSaveSucceeded());
            EXPECT_EQ(Take(header), file.bytes);
        } else {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(Take(aside[0]), file.bytes);
        }
    }
}

TEST_F(SaveSlots, ASlotAppliedTwiceInOneFrameMakesEachCopyOnce) {
    Template* vans = VanTemplate(Guid::NewGuid());
    Instantiate(*vans, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    Instantiate(*vans, {2, 0, 0}, glm::quat(1, 0, 0, 0));
    Step();
    SaveAndWait(0);
    std::set<std::string> saved;
    for (SaveableObject* s : runtime->FindObjectsOfType<SaveableObject>()) saved.insert(s->InstanceGuid().ToString());
    ASSERT_EQ(saved.size(), 2u);
    // A multiset keeps duplicates, so a van made twice under one identity shows up, which a set
    // would hide.
    auto identities = [&] {
        std::multiset<std::string> out;
        for (SaveableObject* s : runtime->FindObjectsOfType<SaveableObject>()) out.insert(s->InstanceGuid().ToString());
        return out;
    };
    const std::multiset<std::string> expected(saved.begin(), saved.end());

    // Both gone: each apply in the frame would make them again from the template.
    for (SaveableObject* s : runtime->FindObjectsOfType<SaveableObject>()) Object::Destroy(&s->GetSceneObject());
    // Destroy is deferred, unlike DestroyImmediate, so it takes this frame for the vans to be
    // gone.
    Step();
    ASSERT_TRUE(levels->TryLoadGame(0));
    // The copies from the first call have not had a frame yet. The second call must still
    // recognise them by identity, or there would be four vans instead of two.
    ASSERT_TRUE(levels->TryLoadGame(0));
    Step();
    EXPECT_EQ(identities(), expected);
    EXPECT_EQ(levels->SaveableCount(), 2u);

    // Destroyed in the frame the slot comes back: the copy that replaces it takes its identity.
    for (SaveableObject* s : runtime->FindObjectsOfType<SaveableObject>()) Object::Destroy(&s->GetSceneObject());
    // No Step follows Destroy, so the old vans still exist with their identities while the slot is
    // applied.
    ASSERT_TRUE(levels->TryLoadGame(0));
    Step();
    EXPECT_EQ(identities(), expected);

    // The usual way, a frame apart, stays right as well.
    ASSERT_TRUE(levels->TryLoadGame(0));
    Step();
    ASSERT_TRUE(levels->TryLoadGame(0));
    Step();
    EXPECT_EQ(identities(), expected);
    EXPECT_EQ(levels->SaveableCount(), 2u);

    // Saved in the frame of an apply, the copies not started yet are in the slot too.
    for (SaveableObject* s : runtime->FindObjectsOfType<SaveableObject>()) Object::Destroy(&s->GetSceneObject());
    Step();
    ASSERT_TRUE(levels->TryLoadGame(0));
    SaveAndWait(1);
    std::optional<std::vector<SceneSaveData>> again = slots->LoadSceneSaveData(1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->front()._objectData.size(), 2u);
}

// Counterpart of CAMPER_FIELDS inside Record, placed outside the anonymous namespace at global
// scope.
CAMPER_DEFINE_FIELDS(Fuel::Record)
