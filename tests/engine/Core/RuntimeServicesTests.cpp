/*
 * Uses many static engine services in one runtime, replaces that runtime and checks that the next
 * one starts empty. The fixture owns the runtime and the content folder; NextRuntime swaps the
 * first and leaves the second, so the scene catalogue is read afresh from a rewritten file. Two
 * things outlive the swap on purpose: the hook counter, which is global, and the count of late
 * answers, which lives in the test body.
 */
#include <gmock/gmock.h>

#include <memory>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Content/Localization.h"
#include "engine/Content/Resources.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Core/Transform.h"
#include "engine/Input/Input.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Physics.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/Light.h"
#include "engine/Rendering/RenderSettings.h"
#include "engine/Rendering/TextOverlay.h"
#include "engine/Services/Preferences.h"
#include "engine/Services/SavedGames.h"
#include "engine/Tasks/WorkerTasks.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

namespace {

// Lives as long as the process, so the test compares with a count taken at its start, not with
// zero.
int s_hookRuns = 0;
// The comma expression registers the hook during static initialization and then yields true.
// Registration happens once per process, while the hook runs once per runtime.
const bool s_hookRegistered = (StartupHooks::Register("RuntimeServicesCounter", [] { ++s_hookRuns; }), true);

}  // namespace

class RuntimeServicesTest : public ContentFolderTest {
protected:
    void TearDown() override {
        // Tasks handed to the workers may outlast a test body, so they finish before the base
        // class tears down what is left.
        WorkerTasks::WaitIdle();
        ContentFolderTest::TearDown();
    }
    void NextRuntime() {
        // The old runtime goes before the new one is built. Assigning straight over it would
        // construct the second while the first still existed.
        runtime.reset();
        runtime = std::make_unique<Runtime>();
    }
};

// Everything the first runtime did through the engine's static accessors stays with it.
TEST_F(RuntimeServicesTest, ASecondRuntimeSeesNothingOfTheFirst) {
    ASSERT_TRUE(s_hookRegistered);
    content.Write("Scenes/Catalogue.json", R"({"scenes": [{"name": "Old", "id": 1}]})");
    content.Resource("Localization/English", R"({"$type": "LocalizationTable", "_language": "English"})");

    // ---- the first runtime uses every service
    const int hookRunsBefore = s_hookRuns;
    StartupHooks::RunAll();
    StartupHooks::RunAll();
    EXPECT_EQ(s_hookRuns, hookRunsBefore + 1) << "once per runtime";

    Ref<DataAsset> manual = Resources::AddManual("Kept/Manual", std::make_unique<DataAsset>());
    ASSERT_EQ(SceneCatalogue::Entries().size(), 1u);
    EXPECT_EQ(Localization::Languages(), std::vector<std::string>{"English"});
    Preferences::SetInt("Volume", 3);
    SavedGames::SetAccount(true, "Ada");
    SavedGames::SignIn([](bool) {});
    Input::InjectKey(Key::E, true);
    RenderSettings::SetFog(true);
    SceneObject::Create("View")->AddComponent<Camera>();
    SceneObject::Create("Lamp")->AddComponent<Light>();
    TextOverlay::Add("hello", {0, 0});
    auto clip = AudioClip::Create("Hum", 10.0f);
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(clip.get());
    source->Play();
    SceneObject* wall = SceneObject::Create("Wall");
    wall->AddComponent<BoxCollider>();
    int lateContinuations = 0;
    WorkerTasks::Run([] { return 1; }).Then([&](Task<int>&) { ++lateContinuations; });
    SavedGames::SignIn([&](bool) { ++lateContinuations; });
    Step();

    EXPECT_TRUE(SavedGames::IsSignedIn());
    EXPECT_TRUE(Input::GetKey(Key::E));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Camera::AllEnabled().size(), 1u);
    EXPECT_EQ(Light::AllEnabled().size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.0f), 1.0f).size(), 1u);
    wall->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 0.1f));
    EXPECT_GT(Transform::MirroredChangeCount(), 0u);
    // The worker task may or may not have answered by the Step above, so the count reached here is
    // the baseline, whatever it is.
    const int lateBefore = lateContinuations;

    // ---- the second runtime starts from nothing
    content.Write("Scenes/Catalogue.json", R"({"scenes": [{"name": "New", "id": 2}, {"name": "Two", "id": 3}]})");
    // The rewritten catalogue has two scenes where the old one had one, so a list carried over
    // from the first runtime would fail on both size and name.
    NextRuntime();
    EXPECT_FALSE(manual) << "the first runtime's assets go with it";
    EXPECT_FALSE(Resources::IsCached("Kept/Manual"));
    ASSERT_EQ(SceneCatalogue::Entries().size(), 2u);
    EXPECT_EQ(SceneCatalogue::Entries()[0].name, "New");
    EXPECT_EQ(Preferences::GetInt("Volume", -1), -1) << "unsaved values never reach another runtime";
    EXPECT_FALSE(SavedGames::IsSignedIn());
    EXPECT_EQ(SavedGames::PendingCount(), 0u);
    EXPECT_FALSE(Input::GetKey(Key::E));
    EXPECT_FALSE(RenderSettings::Fog());
    EXPECT_TRUE(Camera::AllEnabled().empty());
    EXPECT_TRUE(Light::AllEnabled().empty());
    EXPECT_TRUE(TextOverlay::Lines().empty());
    EXPECT_EQ(AudioSystem::TryCurrent(), nullptr);
    EXPECT_EQ(Transform::MirroredChangeCount(), 0u);
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0.0f), 1.0f).empty());
    // With the workers idle, an answer still bound for the old runtime has had its chance to
    // surface in the three frames that follow.
    WorkerTasks::WaitIdle();
    Step(3);
    EXPECT_EQ(lateContinuations, lateBefore) << "no answer of the first runtime arrives in the second";
    StartupHooks::RunAll();
    EXPECT_EQ(s_hookRuns, hookRunsBefore + 2) << "every runtime runs each hook once";
}
