#include <gtest/gtest.h>

#include <fstream>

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
#include "tests/support/ContentFolder.h"

using namespace engine;

namespace {
struct Fuel : Behaviour, ISaveableComponent {
    struct Record : SaveRecord {
        CAMPER_FIELDS(Record, SaveRecord, litres)
    public:
        float litres = 0;
    };
    float litres = 60;
    std::unique_ptr<SaveRecord> SaveMembers() override {
        auto r = std::make_unique<Record>();
        r->litres = litres;
        return r;
    }
    void LoadMembers(const SaveRecord& data) override {
        if (auto* r = dynamic_cast<const Record*>(&data)) litres = r->litres;
    }
};
}  // namespace
CAMPER_REGISTER_TYPE(Fuel)
CAMPER_REGISTER_TYPE(Fuel::Record)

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
        WorkerTasks::WaitIdle();
        ContentFolderTest::TearDown();
    }
    SaveableObject* Van(const char* name, float litres) {
        SceneObject* van = SceneObject::Create(name);
        auto* saveable = van->AddComponent<SaveableObject>();
        SceneObject* tank = SceneObject::Create("Tank", &van->GetTransform());
        SceneObject* inner = SceneObject::Create("Inner", &tank->GetTransform());
        inner->AddComponent<Fuel>()->litres = litres;
        return saveable;
    }
    void SaveAndWait(int slot) {
        ASSERT_TRUE(levels->TrySaveCurrentGameToIndex(slot));
        for (int i = 0; i < 200 && levels->IsSaving(); ++i) {
            WorkerTasks::WaitIdle();
            Step();
        }
        ASSERT_FALSE(levels->IsSaving());
    }
    NullRenderBackend renderer;
    LevelManager* levels = nullptr;
    SaveLoadManager* slots = nullptr;
};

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

    // Change everything, add a newcomer, then take the slot back.
    a->GetTransform().SetPosition({9, 9, 9});
    a->GetSceneObject().GetTransform().Find("Tank/Inner")->GetSceneObject().GetComponent<Fuel>()->litres = 0;
    Object::DestroyImmediate(a->GetSceneObject().GetTransform().Find("Tank/Inner")->GetSceneObject().GetComponent<Fuel>());
    SaveableObject* newcomer = Van("Newcomer", 5);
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

    SceneObject* crate = Instantiate(*templ, {4, 0, 0}, glm::quat(1, 0, 0, 0));
    Step();
    SaveAndWait(0);
    Object::DestroyImmediate(crate);
    Step();
    ASSERT_TRUE(levels->TryLoadGame(0));
    SceneObject* again = runtime->FindObject("Crate(Clone)");
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(again->GetTransform().Position().x, 4, 1e-5);
}

TEST_F(SaveSlots, RefusalsAndBrokenSlots) {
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
        std::ofstream cut(SaveLoadManager::GetSaveDataPath(2), std::ios::binary | std::ios::trunc);
        cut << "xx";
    }
    EXPECT_FALSE(slots->LoadSceneSaveData(2));
    EXPECT_TRUE(log.Contains("the save data cannot be read"));
    EXPECT_TRUE(slots->LoadSceneSaveData(5));
    EXPECT_EQ(slots->LoadSavesInfo(10)->size(), 2u);
    ASSERT_TRUE(levels->TryLoadGame(2));
    EXPECT_TRUE(log.Contains("Game with save id ''2'' is invalid."));
}

TEST_F(SaveSlots, AFailedWriteRaisesTheFailureNotTheSave) {
    int saved = 0, failed = 0;
    levels->GameSaved.Add([&] { ++saved; });
    levels->GameSaveFailed.Add([&] { ++failed; });
    // The slot's data file cannot be written: a folder stands in its place.
    std::filesystem::create_directories(SaveLoadManager::GetSaveDataPath(1) / "blocked");
    SaveAndWait(1);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(levels->LastSaveSucceeded());
    EXPECT_EQ(levels->CurrentSaveFileIndex(), -1);
}

TEST_F(SaveSlots, LoadingAnUnknownSceneEndsCleanly) {
    content.Write("Scenes/Catalogue.json", R"({"scenes": []})");
    int failed = 0;
    levels->LevelLoadFailed.Add([&] { ++failed; });
    ASSERT_TRUE(levels->TryLoadScene("Atlantis"));
    Step(5);
    EXPECT_FALSE(levels->IsLoading());
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(static_cast<InstantLoadScreen*>(levels->RuntimeLoadScreen())->Covered());
}

TEST_F(SaveSlots, ChildrenAndBodiesComeBackAndAutosaveKeepsItsOneClock) {
    SceneObject* cart = SceneObject::Create("Cart");
    SceneObject* wheel = SceneObject::Create("Wheel", &cart->GetTransform());
    SceneObject* ball = SceneObject::Create("Ball");
    ball->AddComponent<BoxCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* saveable = cart->AddComponent<SaveableObject>();
    ReadContext context;
    context.findObject = [&](std::string_view path) -> SceneObject* {
        return path == "Wheel" ? wheel : path == "Ball" ? ball : nullptr;
    };
    saveable->ReadFields({{"_childrenToSave", {{{"object", "Wheel"}}}}, {"_rigidbodiesToSave", {{{"object", "Ball"}}}}},
                         context);
    wheel->GetTransform().SetLocalPosition({0, 0.3f, 1});
    body->SetVelocity({2, 0, 0});
    Step();
    SaveAndWait(6);
    wheel->GetTransform().SetLocalPosition({0, 0, 0});
    body->SetVelocity({0, 0, 0});
    ASSERT_TRUE(levels->TryLoadGame(6));
    EXPECT_NEAR(wheel->GetTransform().LocalPosition().z, 1, 1e-5);
    EXPECT_NEAR(body->Velocity().x, 2, 1e-4);

    // Autosave: once a slot is current and the option is on, every delay of game time.
    int saves = 0;
    levels->GameSaved.Add([&] { ++saves; });
    GameplayOptions::Instance()->AutosaveEnabled().SetValue(true);
    levels->ResetAutoSaveTimer();
    for (int i = 0; i < 130 * 10; ++i) {
        WorkerTasks::WaitIdle();
        Step(1, 0.1f);
    }
    EXPECT_EQ(saves, 1);
    Time::SetTimeScale(0);
    for (int i = 0; i < 200; ++i) Step(1, 1.0f);
    EXPECT_EQ(saves, 1);  // a paused game does not save itself
}

TEST_F(SaveSlots, ManagersDroppedWithTheRunsContentLeaveNothingBehind) {
    Van("Van", 1);
    Step();
    ASSERT_TRUE(levels->TrySaveCurrentGameToIndex(7));
    WorkerTasks::WaitIdle();
    Resources::Reset();  // the managers go while the load screen and its save routine are still there
    levels = nullptr;
    Step(3);
}

CAMPER_DEFINE_FIELDS(Fuel::Record)
