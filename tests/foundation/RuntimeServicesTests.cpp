/*
 * Fills foundation's services with state under one runtime, replaces the runtime and checks that
 * none of it can be seen from the next. The state ranges from managers, definitions and delayed
 * calls to options, object identities and a save file. Order matters: the first runtime is
 * destroyed, then the persistent folder is switched, and then the second runtime is created.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Runtime.h"
#include "foundation/Definitions/DataDefinition.h"
#include "foundation/Managers/Manager.h"
#include "foundation/Messages/MessageDispatcher.h"
#include "foundation/Options/GameplayOptions.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "foundation/Pooling/ScenePools.h"
#include "foundation/SaveSystem/GuidComponent.h"
#include "foundation/SaveSystem/LevelManager.h"
#include "foundation/SaveSystem/SaveLoadManager.h"
#include "foundation/Utilities/CoroutineUtils.h"
#include "foundation/Utilities/DravonUtils.h"
#include "tests/foundation/SampleContent.h"

using engine::SceneObject;
using Items = DataDefinition<sample::SampleItemDefinition>;

namespace {

class TallyManager final : public Manager<TallyManager> {
public:
    int tally = 0;
};

class Hearing final : public IMessageListener {
public:
    void OnMessageReceived(ICharacter*, const MessageArgs&) override { ++heard; }
    int heard = 0;
};

struct Puff : engine::Behaviour {};

}  // namespace

CAMPER_REGISTER_TYPE(TallyManager)
CAMPER_REGISTER_TYPE(Puff)

// Two runtimes one after the other, the second with a persistent folder of its own: whatever the
// first left in foundation's services, the second starts from nothing.
class RuntimeServicesTest : public SampleContentTest {
protected:
    ~RuntimeServicesTest() override {
        // The error_code overload reports failure without throwing, so a folder that was never
        // made or cannot be removed does not end the test program from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(secondFolder, ec);
    }

    std::filesystem::path secondFolder = DataDir().string() + "-second";
};

TEST_F(RuntimeServicesTest, ASecondRuntimeSeesNoneOfTheFirstsState) {
    TallyManager::CreateInstance();
    TallyManager::Instance()->tally = 5;
    // Changes the loaded definition in memory; the second runtime has to find it under Apple
    // again.
    Items::GetWithName("Apple")->SetName("Pear");
    int delayedCalls = 0;
    // The Simulate(1.0f) at the end runs past this 0.5 s delay, so a call carried over would have
    // been counted by then.
    CoroutineUtils::InvokeDelayedGlobal([&] { ++delayedCalls; }, 0.5f);
    SceneObject* templateObject = SceneObject::Create("puff", runtime->HoldingScene());
    ScenePools::CreatePool(*templateObject->AddComponent<Puff>(), 2, 4, "", std::numeric_limits<float>::infinity());
    PlayerLocalData::SetPlayerName("Ada");
    GameplayOptions::CreateInstance();
    // Stores the opposite of whatever the default is, so the later comparison works for either
    // default.
    const bool autosave = GameplayOptions::Instance()->AutosaveEnabled().Value();
    GameplayOptions::Instance()->AutosaveEnabled().SetValue(!autosave);
    // Not removed from the dispatcher and still alive when the second message is sent, so a
    // registration that survived would raise the count to 2.
    Hearing hearing;
    engine::Service<MessageDispatcher>().AddListener(&hearing);
    engine::Service<MessageDispatcher>().Dispatch(nullptr, MessageType::Info, "first");
    DravonUtils::SetIsPlayMode(false);
    const engine::Guid guid = SceneObject::Create("marked")->AddComponent<GuidComponent>()->InstanceGuid();
    ASSERT_EQ(GuidManager::Find(guid)->GetSceneObject().Name(), "marked");
    SaveLoadManager::CreateInstance();
    ASSERT_TRUE(SaveLoadManager::Instance()->SaveDataToFile(
        GameSaveData{LevelManager::CreateGameSaveInfo(7, "Main"), std::vector<SceneSaveData>{}}));
    Step();
    ASSERT_EQ(hearing.heard, 1);

    // Assigning a new runtime directly would construct it while the first still exists. Resetting
    // first ends the old one, and the variable is set in between so that the new runtime starts
    // with the second folder.
    runtime.reset();
    setenv("PERSISTENT_DATA_DIR", secondFolder.c_str(), 1);
    runtime = std::make_unique<engine::Runtime>();

    EXPECT_EQ(TallyManager::Instance(), nullptr);
    TallyManager::CreateInstance();
    EXPECT_EQ(TallyManager::Instance()->tally, 0);
    EXPECT_EQ(Items::GetWithName("Pear"), nullptr);
    EXPECT_NE(Items::GetWithName("Apple"), nullptr);
    EXPECT_FALSE(CoroutineUtils::HasGlobalBehaviour());
    EXPECT_EQ(runtime->FindObject("ScenePools"), nullptr);
    EXPECT_TRUE(ScenePools::PoolHandler()->Pools.empty());
    EXPECT_EQ(PlayerLocalData::GetPlayerName(), "Player");
    EXPECT_EQ(std::filesystem::path(PlayerLocalData::SavePath()).parent_path(), secondFolder);
    EXPECT_EQ(GameplayOptions::Instance(), nullptr);
    GameplayOptions::CreateInstance();
    EXPECT_EQ(GameplayOptions::Instance()->AutosaveEnabled().Value(), autosave);
    engine::Service<MessageDispatcher>().Dispatch(nullptr, MessageType::Info, "second");
    EXPECT_TRUE(DravonUtils::IsPlayMode());
    EXPECT_EQ(GuidManager::Find(guid), nullptr);
    SaveLoadManager::CreateInstance();
    // Slot 7 was written under the first runtime's folder, so it must not be found here.
    EXPECT_FALSE(SaveLoadManager::Instance()->SaveFileExists(7));
    Simulate(1.0f);
    EXPECT_EQ(delayedCalls, 0);
    EXPECT_EQ(hearing.heard, 1);
}
