/*
 * Checks how a manager type gets its one instance: from the asset named after the type, failing
 * that from the first asset of the type in the "Managers" folder, or else fresh from code. The
 * sample managers stand for these three cases, and static counters show how often initialisation
 * ran. The later tests turn to lifetime: a loaded instance goes with the resource cache, a fresh
 * one with the runtime, and the shared root object is made again on demand. The counters outlive a
 * test, so the fixture zeroes them before each one.
 */
#include <gtest/gtest.h>

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Runtime.h"
#include "foundation/Managers/Manager.h"
#include "tests/foundation/SampleContent.h"

using engine::Resources;
using engine::SceneObject;

namespace sample {

// Counts its initialisations; its asset sits at "Managers/SampleManager".
class SampleManager final : public Manager<SampleManager> {
    // Listing _volume here and defining the fields at the end of the file is what lets an asset
    // overwrite its initial value.
    CAMPER_FIELDS(SampleManager, Manager<SampleManager>, _volume)

public:
    static inline int s_Initialized = 0;
    float Volume() const { return _volume; }

protected:
    void OnInitialized() override { ++s_Initialized; }

private:
    // Differs from the 0.5 in the asset, so the volume alone tells a loaded instance from a
    // created one.
    float _volume = 1.0f;
};

// Its only asset is named otherwise: "Managers/Renamed Settings".
class RenamedSampleManager final : public Manager<RenamedSampleManager> {
    CAMPER_FIELDS(RenamedSampleManager, Manager<RenamedSampleManager>, _volume)

public:
    float Volume() const { return _volume; }

private:
    float _volume = 1.0f;
};

// Has no asset at all.
class FreshSampleManager final : public Manager<FreshSampleManager> {
public:
    static inline int s_Initialized = 0;

protected:
    void OnInitialized() override { ++s_Initialized; }
};

// An empty component, there to give CreateRuntimeObject something to attach.
class ManagerPart : public engine::Behaviour {};

}  // namespace sample

CAMPER_REGISTER_TYPE(sample::SampleManager)
CAMPER_REGISTER_TYPE(sample::RenamedSampleManager)
CAMPER_REGISTER_TYPE(sample::FreshSampleManager)

using sample::FreshSampleManager;
using sample::RenamedSampleManager;
using sample::SampleManager;

class ManagerTest : public SampleContentTest {
protected:
    void SetUp() override {
        SampleManager::s_Initialized = 0;
        FreshSampleManager::s_Initialized = 0;
    }
};

TEST_F(ManagerTest, LoadOrCreatePrefersTheAssetNamedAfterTheType) {
    EXPECT_EQ(SampleManager::Instance(), nullptr);
    SampleManager::LoadOrCreateInstance();
    ASSERT_NE(SampleManager::Instance(), nullptr);
    EXPECT_EQ(SampleManager::Instance()->ResourcePath(), "Managers/SampleManager");
    EXPECT_FLOAT_EQ(SampleManager::Instance()->Volume(), 0.5f);
    EXPECT_EQ(SampleManager::s_Initialized, 1);
    // The instance is the cached asset itself and no copy of it, which is why it disappears when
    // the cache is reset.
    EXPECT_EQ(SampleManager::Instance(), Resources::Load<SampleManager>("Managers/SampleManager"));
}

TEST_F(ManagerTest, LoadFallsBackOnTheFirstAssetOfTheTypeInTheFolder) {
    RenamedSampleManager::LoadOrCreateInstance();
    ASSERT_NE(RenamedSampleManager::Instance(), nullptr);
    EXPECT_EQ(RenamedSampleManager::Instance()->ResourcePath(), "Managers/Renamed Settings");
    EXPECT_FLOAT_EQ(RenamedSampleManager::Instance()->Volume(), 0.75f);
    // The folder does hold assets, but of other types: the fallback goes by type and gives null
    // when none fits.
    EXPECT_EQ(FreshSampleManager::LoadInstance(), nullptr);
}

TEST_F(ManagerTest, WithoutAnAssetAFreshInstanceIsMadeAndInitialisedEachCall) {
    FreshSampleManager::LoadOrCreateInstance();
    FreshSampleManager* first = FreshSampleManager::Instance();
    ASSERT_NE(first, nullptr);
    // An empty path marks an instance that did not come from content.
    EXPECT_EQ(first->ResourcePath(), "");
    EXPECT_EQ(FreshSampleManager::s_Initialized, 1);
    FreshSampleManager::LoadOrCreateInstance();
    FreshSampleManager::CreateInstance();
    EXPECT_EQ(FreshSampleManager::Instance(), first);
    // Three calls, one object: the first made and initialised it, the other two kept it and ran
    // OnInitialized again, so 1 + 2 = 3. An override must therefore cope with running more than
    // once on the same object.
    EXPECT_EQ(FreshSampleManager::s_Initialized, 3);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ManagerTest, CreateInstanceNeverReadsContent) {
    SampleManager::CreateInstance();
    ASSERT_NE(SampleManager::Instance(), nullptr);
    EXPECT_EQ(SampleManager::Instance()->ResourcePath(), "");
    // The value from the code, not the asset's 0.5, although an asset of the right name exists.
    EXPECT_FLOAT_EQ(SampleManager::Instance()->Volume(), 1.0f);
    EXPECT_EQ(SampleManager::s_Initialized, 1);
}

TEST_F(ManagerTest, ALoadedInstanceGoesWithTheResourceCacheAndEveryInstanceWithTheRuntime) {
    SampleManager::LoadOrCreateInstance();
    FreshSampleManager::CreateInstance();
    Resources::Reset();
    EXPECT_EQ(SampleManager::Instance(), nullptr) << "the cache owned it";
    EXPECT_NE(FreshSampleManager::Instance(), nullptr) << "a fresh instance is the runtime's own";

    runtime.reset();
    // A new runtime takes the old one's place, so the question below is put to a live runtime that
    // has never seen the manager.
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_EQ(FreshSampleManager::Instance(), nullptr);
}

TEST_F(ManagerTest, TheManagersRootIsOnePersistentObjectMadeAgainOnceDestroyed) {
    SceneObject* root = Manager<>::GetManagersRoot();
    EXPECT_EQ(Manager<>::GetManagersRoot(), root);
    EXPECT_EQ(root->Name(), "Managers");
    EXPECT_EQ(root->Tag(), "GameController");
    EXPECT_EQ(root->GetScene(), &runtime->PersistentScene());

    // The reference turns false once its object is destroyed; the raw pointer could not be tested
    // after that.
    engine::Ref<SceneObject> old = root;
    engine::Object::Destroy(root);
    Step();
    ASSERT_FALSE(old);
    SceneObject* again = Manager<>::GetManagersRoot();
    EXPECT_EQ(again->Name(), "Managers");
    EXPECT_EQ(runtime->PersistentScene().RootCount(), 1u);

    old = again;
    // Reload has destroyed the old root by the time it returns: unlike after Destroy above, no
    // step comes before the check.
    Manager<>::Reload();
    EXPECT_FALSE(old);
    EXPECT_NE(Manager<>::GetManagersRoot(), nullptr);
    EXPECT_EQ(runtime->PersistentScene().RootCount(), 1u);
}

TEST_F(ManagerTest, RuntimeObjectsLiveUnderTheRootEvenWithTheSameName) {
    // The name is a label, not a key: asking twice for "Audio" gives two objects.
    auto* a = Manager<>::CreateRuntimeObject<sample::ManagerPart>("Audio");
    auto* b = Manager<>::CreateRuntimeObject<sample::ManagerPart>("Audio");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    SceneObject* root = Manager<>::GetManagersRoot();
    ASSERT_EQ(root->ChildCount(), 2u);
    for (auto* part : {a, b}) {
        EXPECT_EQ(part->GetSceneObject().Parent(), root);
        EXPECT_EQ(part->GetSceneObject().Name(), "Audio");
        EXPECT_TRUE(part->IsActiveAndEnabled());
    }
    // They outlive the scene that was active when they were made.
    engine::Scene& next = runtime->CreateScene("Next");
    engine::Scene& first = *runtime->ActiveScene();
    // The other scene becomes active first, so the runtime is not left without an active scene by
    // the unloading.
    runtime->SetActiveScene(next);
    runtime->UnloadScene(first);
    EXPECT_EQ(root->ChildCount(), 2u);
    EXPECT_TRUE(a->IsActiveAndEnabled());
}

CAMPER_DEFINE_FIELDS(sample::SampleManager)
CAMPER_DEFINE_FIELDS(sample::RenamedSampleManager)
