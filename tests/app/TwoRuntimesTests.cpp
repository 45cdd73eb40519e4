/*
 * Leaves a mark in many services of a first engine runtime, destroys that runtime, builds a second
 * in the same process and looks for each mark again. The single test has a fixed order: make the
 * marks, swap the runtimes, check before start-up, then run start-up and check the managers it
 * makes. The early checks expect managers to be absent, so running the hooks sooner would break
 * them. The text after each expectation names the service that kept something.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "character/Character/Player.h"
#include "character/Damage/DamageTracker.h"
#include "character/Damage/IDamageSource.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/NullAudioBackend.h"
#include "engine/Content/ContentRoot.h"
#include "engine/Content/DataAsset.h"
#include "engine/Content/EventChannel.h"
#include "engine/Content/Resources.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Input/Cursor.h"
#include "engine/Input/Input.h"
#include "engine/Input/InputBindingOverrides.h"
#include "engine/Input/TouchControls.h"
#include "engine/Math/Ray.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Physics.h"
#include "engine/Rendering/Light.h"
#include "engine/Rendering/RenderSettings.h"
#include "engine/Services/Preferences.h"
#include "engine/Services/SavedGames.h"
#include "engine/Tasks/WorkerTasks.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Input/InputManager.h"
#include "foundation/Messages/IMessageListener.h"
#include "foundation/Options/AudioOptions.h"
#include "foundation/Options/GraphicsOptions.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "foundation/Pooling/ScenePools.h"
#include "foundation/PostProcessing/PostProcessingManager.h"
#include "foundation/SaveSystem/LevelManager.h"
#include "foundation/SaveSystem/SaveLoadManager.h"
#include "foundation/Surfaces/SurfaceManager.h"
#include "foundation/Utilities/CoroutineUtils.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Vessik/World/World.h"
#include "tests/support/EngineTest.h"

using engine::Runtime;
using engine::SavedGameRequestStatus;
using engine::TouchControls;

namespace {

constexpr int32_t PROBE_ITEM_ID = 9001;
constexpr const char* PROBE_PREFERENCE = "TwoRuntimes.Probe";
constexpr const char* PROBE_ACTION = "TwoRuntimes.ProbeAction";
constexpr const char* PROBE_CHANNEL = "TwoRuntimesProbe";
// The slot must differ from LevelManager::DEFAULT_SAVE_FILE_INDEX, and the map below from
// PlayerLocalData::NO_MAP. Otherwise a leaked value and a fresh one would look the same.
constexpr int PROBE_SLOT = 3;
constexpr int32_t PROBE_MAP = 7;
// Starts at height 60 and points straight down. With the reach of 20 used in both casts it covers
// heights 60 to 40, and the probe wall stands at 50.
const engine::Ray DOWN_THROUGH_THE_WALL(engine::Vector3(0, 60, 0), engine::Vector3(0, -1, 0));

// The tracker is asked about this object by its address; the name is there because the interface
// requires one.
struct ProbeSource final : IDamageSource {
    std::string SourceName() const override { return "probe"; }
};

// Counts over both runtimes without a reset, so the final 0 means that no message reached it at
// any time after it was added.
struct CountingListener final : IMessageListener {
    int heard = 0;
    void OnMessageReceived(ICharacter*, const MessageArgs&) override { ++heard; }
};

// Two runtimes, one after the other in one process, sharing the persistent data folder: the first
// plays the camp and leaves something in every service; the second must find none of it in memory.
// What the first wrote to disk may stay: that is the player's, not the runtime's.
class TwoRuntimes : public testing_support::EngineTest {
protected:
    // Start-up is not run here, because the test first has to add an item definition of its own.
    // The cloud folder lies inside the test's data folder and is the same for both runtimes.
    void SetUp() override {
        engine::ContentRoot::Set({});
        setenv("CLOUD_SAVE_DIR", (DataDir() / "cloud").c_str(), 1);
    }
    // Whatever did leak goes, so that it cannot reach this fixture's members after they are gone.
    void TearDown() override {
        World::Message().RemoveListener(&listener);
        // Asked first, since a failed assertion may have ended the test before the source was
        // registered, and a correct second runtime no longer knows it.
        if (DamageTracker::IsRegistered(&source)) DamageTracker::UnregisterSource(&source);
        engine::Preferences::DeleteKey(PROBE_PREFERENCE);
        engine::InputBindingOverrides::RemoveAll();
        engine::Cursor::SetLockState(engine::CursorLockMode::None);
        engine::RenderSettings::ResetToDefaults();
        engine::SavedGames::ResetStandIn();
        PlayerLocalData::Unload();
        TouchControls::ReleaseAll();
        EngineTest::TearDown();
        unsetenv("CLOUD_SAVE_DIR");
    }

    // The game's start-up, which every runtime runs once.
    static void StartUp() {
        // Called once for each runtime. The checks between the two calls depend on the hooks not
        // having run yet for the second.
        engine::StartupHooks::RunAll();
    }

    // Asks before each step, so a condition that already holds costs no frame. It gives up
    // silently after the given number of frames; callers have to check afterwards whether the
    // condition was met.
    template <class Done>
    void StepUntil(Done done, int frames = 600) {
        for (int f = 0; f < frames && !done(); ++f) Step();
    }

    // Members and not locals of the test, because TearDown removes them by address after the test
    // body has returned.
    ProbeSource source;
    CountingListener listener;
    // Owned by the fixture, so that it outlives the first runtime, whose audio source is still
    // playing it when that runtime is destroyed.
    std::unique_ptr<engine::AudioClip> clip = engine::AudioClip::Create("Probe Hum", 30.0f);
};

// The first half asserts that the marks are really there, since a mark that was never made would
// let its later check pass for nothing. The second half mostly uses expectations that go on after
// a failure, so one run can name several leaks.
TEST_F(TwoRuntimes, TheSecondFindsNothingTheFirstLeftInMemory) {
    // ---- the first runtime: the camp, played, and every service touched ----
    // A definition of its own, there before the item kinds are first looked up.
    auto made = engine::DataAsset::CreateInstance<ItemDefinition>();
    made->SetId(PROBE_ITEM_ID);
    made->SetName("Probe Lantern");
    // Ownership moves to the resource store here; from now on the definition is reached by its id
    // or its path only.
    engine::Resources::AddManual("Items/ProbeLantern", std::move(made));
    StartUp();
    ASSERT_NE(ItemDefinition::GetWithId(PROBE_ITEM_ID), nullptr);
    ASSERT_TRUE(engine::SceneLoader::Load("Camp"));
    Step(2);
    ASSERT_NE(Player::LocalPlayer(), nullptr);
    // Held and not released, so the axis is still at 1 when the first runtime ends.
    TouchControls::SetAxis(engine::Input::VERTICAL, 1.0f);
    Step(30);
    ASSERT_NE(LevelManager::Instance(), nullptr);
    ASSERT_TRUE(LevelManager::Instance()->TrySaveCurrentGameToIndex(PROBE_SLOT));
    // Each round waits for the workers first and steps only while the save is still going on. The
    // number of frames therefore does not hang on the speed of the disk.
    StepUntil([] {
        engine::WorkerTasks::WaitIdle();  // the slot is written on a worker
        return !LevelManager::Instance()->IsSaving();
    });
    ASSERT_EQ(LevelManager::Instance()->CurrentSaveFileIndex(), PROBE_SLOT);

    bool delayedCallRan = false;
    // The first runtime has to end before this second is over. Otherwise the call runs as it
    // should and the check at the end of the test fails, so steps added in between must stay few.
    CoroutineUtils::InvokeDelayedGlobal([&] { delayedCallRan = true; }, 1.0f);

    engine::SceneObject* sparkTemplate = engine::SceneObject::Create("Spark", runtime->HoldingScene());
    ASSERT_NE(ScenePools::GetObject(*sparkTemplate->AddComponent<engine::Light>()), nullptr);

    PlayerLocalData::Get();
    PlayerLocalData::SetSelectedMap(PROBE_MAP);  // kept in memory only, never written

    auto* hum = engine::SceneObject::Create("Hum")->AddComponent<engine::AudioSource>();
    hum->SetClip(clip.get());
    // Looping keeps the voice active however long the rest of the first half takes.
    hum->SetLoop(true);
    hum->Play();
    Step();
    ASSERT_GT(engine::AudioSystem::Current().Null()->ActiveVoiceCount(), 0u);

    World::Message().AddListener(&listener);
    DamageTracker::RegisterSource(&source);

    engine::SceneObject* wall = engine::SceneObject::Create("Probe Wall");
    wall->GetTransform().SetPosition({0, 50, 0});
    wall->AddComponent<engine::BoxCollider>();
    Step();
    ASSERT_TRUE(engine::Physics::Raycast(DOWN_THROUGH_THE_WALL, 20.0f));

    // Left unsaved on purpose: a saved value belongs to the disk, and the second runtime would be
    // right to find it.
    engine::Preferences::SetInt(PROBE_PREFERENCE, 5);  // not saved
    engine::InputBindingOverrides::Set(PROBE_ACTION, 0, "<Keyboard>/q");
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    ASSERT_TRUE(engine::RenderSettings::Fog());  // the camp's lighting turns it on
    // The handler stays subscribed and writes to a local of this test. The second runtime raises
    // the channel of the same name to see whether the handler is still attached.
    int channelHeard = 0;
    engine::EventChannel::Get(PROBE_CHANNEL)->Raised.Add([&](const engine::EventPayload&) { ++channelHeard; });

    // The saved games get several marks: an account with its own name, a sign-in, a failure
    // ordered for the next open, and a request without an answer.
    engine::SavedGames::SetAccount(true, "First Player");
    engine::SavedGames::SignIn([](bool) {});
    StepUntil([] { return engine::SavedGames::IsSignedIn(); });
    ASSERT_TRUE(engine::SavedGames::IsSignedIn());
    engine::SavedGames::FailNext(engine::SavedGameOperation::Open);
    bool firstAnswered = false;
    engine::SavedGames::OpenWithAutomaticConflictResolution(
        "probe", engine::DataSource::ReadCacheOrNetwork, engine::ConflictResolutionStrategy::UseLongestPlaytime,
        [&](SavedGameRequestStatus, const engine::SavedGameMetadata&) { firstAnswered = true; });
    // No step may come between the request and the end of the runtime, or the request could be
    // answered and nothing would be left pending to leak.
    ASSERT_EQ(engine::SavedGames::PendingCount(), 1u);

    // ---- the second runtime ----
    runtime.reset();
    // The player state the first wrote to disk is the player's; without the file, any of it the second
    // still sees came through memory.
    std::filesystem::remove(DataDir() / PlayerLocalData::FILE_NAME);
    // The old runtime was reset first. Assigning the new one straight over it would build the
    // second while the first still existed.
    runtime = std::make_unique<Runtime>();
    // Drops what the first runtime logged, so that the error count at the end covers the second
    // alone.
    log.Clear();

    // Before start-up no manager or option set exists.
    EXPECT_EQ(LevelManager::Instance(), nullptr) << "level manager";
    EXPECT_EQ(SaveLoadManager::Instance(), nullptr) << "save-load manager";
    EXPECT_EQ(InputManager::Instance(), nullptr) << "input manager";
    EXPECT_EQ(AudioManager::Instance(), nullptr) << "audio manager";
    EXPECT_EQ(SurfaceManager::Instance(), nullptr) << "surface manager";
    EXPECT_EQ(PostProcessingManager::Instance(), nullptr) << "post-processing manager";
    EXPECT_EQ(AudioOptions::Instance(), nullptr) << "audio options";
    EXPECT_EQ(GraphicsOptions::Instance(), nullptr) << "graphics options";
    EXPECT_EQ(Player::LocalPlayer(), nullptr) << "local player";

    // The definition could survive in two places, the table of ids and the resource cache, so each
    // is asked.
    EXPECT_EQ(ItemDefinition::GetWithId(PROBE_ITEM_ID), nullptr) << "item definitions";
    EXPECT_FALSE(engine::Resources::IsCached("Items/ProbeLantern")) << "resource cache";

    EXPECT_FALSE(CoroutineUtils::HasGlobalBehaviour()) << "global routine host";

    EXPECT_EQ(runtime->FindObject("ScenePools"), nullptr) << "scene pools";
    // The first template went with its runtime and cannot be passed in again, so a new one is made
    // to ask with.
    engine::SceneObject* otherTemplate = engine::SceneObject::Create("Other", runtime->HoldingScene());
    EXPECT_FALSE(ScenePools::ContainsPool(*otherTemplate->AddComponent<engine::Light>())) << "scene pools";

    EXPECT_EQ(PlayerLocalData::GetSelectedMap(), PlayerLocalData::NO_MAP) << "player state";

    // Passes if there is no audio system yet, if its backend is not the null one, or if the null
    // backend plays no voice.
    engine::AudioSystem* audio = engine::AudioSystem::TryCurrent();
    EXPECT_TRUE(!audio || !audio->Null() || audio->Null()->ActiveVoiceCount() == 0) << "playing sounds";

    // A listener left behind shows only when something is sent, so a message goes out before the
    // count is read.
    World::Message().Dispatch(nullptr, MessageType::Info, "to nobody");
    EXPECT_EQ(listener.heard, 0) << "message listeners";
    EXPECT_EQ(World::Time().Hour(), 12) << "world clock";
    EXPECT_FALSE(DamageTracker::IsRegistered(&source)) << "damage tracker";

    EXPECT_FALSE(engine::Physics::Raycast(DOWN_THROUGH_THE_WALL, 20.0f))
        << "physics world";
    EXPECT_EQ(engine::Input::GetAxis(engine::Input::VERTICAL), 0.0f) << "input state";
    EXPECT_EQ(engine::InputBindingOverrides::Find(PROBE_ACTION, 0), nullptr) << "binding overrides";
    // Compared as integers, so that a failure prints two numbers.
    EXPECT_EQ(static_cast<int>(engine::Cursor::LockState()), static_cast<int>(engine::CursorLockMode::None))
        << "cursor state";
    EXPECT_FALSE(engine::RenderSettings::Fog()) << "render settings";
    engine::EventChannel::Get(PROBE_CHANNEL)->Raise();
    EXPECT_EQ(channelHeard, 0) << "event channel listeners";

    // The fallback of -1 comes back only when the key is absent; a leak would give 5.
    EXPECT_EQ(engine::Preferences::GetInt(PROBE_PREFERENCE, -1), -1) << "unsaved preferences";

    EXPECT_FALSE(engine::SavedGames::IsSignedIn()) << "saved games sign-in";
    EXPECT_EQ(engine::SavedGames::PendingCount(), 0u) << "saved games requests";
    // Signs in without setting an account, so the name must be the default "Player" and not "First
    // Player".
    engine::SavedGames::SignIn([](bool) {});
    StepUntil([] { return engine::SavedGames::IsSignedIn(); });
    EXPECT_EQ(engine::SavedGames::UserName(), "Player") << "saved games account";
    // Starts as a failure, so an answer that never arrives is not taken for success.
    SavedGameRequestStatus opened = SavedGameRequestStatus::InternalError;
    engine::SavedGames::OpenWithAutomaticConflictResolution(
        "probe", engine::DataSource::ReadCacheOrNetwork, engine::ConflictResolutionStrategy::UseLongestPlaytime,
        [&](SavedGameRequestStatus status, const engine::SavedGameMetadata&) { opened = status; });
    StepUntil([] { return engine::SavedGames::PendingCount() == 0; });
    EXPECT_STREQ(engine::SavedGames::StatusName(opened), engine::SavedGames::StatusName(SavedGameRequestStatus::Success))
        << "saved games queued failures";

    // After start-up the managers are new ones, with nothing of the first run's save.
    StartUp();
    ASSERT_NE(LevelManager::Instance(), nullptr);
    // The slot number is memory and must be forgotten, while the files of that slot are the
    // player's and must still be found.
    EXPECT_EQ(LevelManager::Instance()->CurrentSaveFileIndex(), LevelManager::DEFAULT_SAVE_FILE_INDEX)
        << "save slot in memory";
    EXPECT_TRUE(SaveLoadManager::Instance()->SaveFileExists(PROBE_SLOT)) << "the slot's files stay on disk";

    // At 60 frames a second this is about 1.17 s, past the one-second delay, so a call that
    // survived from the first runtime would have run by now.
    Step(70);
    EXPECT_FALSE(delayedCallRan) << "delayed calls";
    EXPECT_FALSE(firstAnswered) << "the first runtime's saved-games answer";
    // The leftovers above must not have been reached through dangling pointers either.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
