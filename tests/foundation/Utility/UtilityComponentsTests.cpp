/*
 * Tests small scene components and static helpers: queued coroutines, text conversion, timed
 * destruction, spawners, fog, camera followers and an instance pool. Most tests build objects in
 * code, act on them and then advance frames, since much of the behaviour is about the frame in
 * which something happens. Spawned content comes from a temporary keys file and template written
 * in SetUp and arrives some time after the request. Several tests use that gap to destroy the
 * owner first. Ref handles show whether an object is still alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Random.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/RenderBackend.h"
#include "engine/Rendering/RenderSettings.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/Text.h"
#include "foundation/Utility/ActiveCameraTracker.h"
#include "foundation/Utility/AddressableSpawner.h"
#include "foundation/Utility/CircleSpawner.h"
#include "foundation/Utility/Coroutiner.h"
#include "foundation/Utility/FloatExtensions.h"
#include "foundation/Utility/FogDisabler.h"
#include "foundation/Utility/ReactivateInTime.h"
#include "foundation/Utility/ScreenSpaceCameraFinder.h"
#include "foundation/Utility/StaticPool.h"
#include "foundation/Utility/TextBRConverter.h"
#include "foundation/Utility/TextChangeWatcher.h"
#include "foundation/Utility/TransformExtension.h"
#include "foundation/Utility/WorldObjectDestroyer.h"
#include "foundation/Utility/destroyAfter.h"
#include "tests/support/ContentFolder.h"

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Rendering/RenderPipeline.h"

using engine::Ref;
using engine::SceneObject;

namespace {

// One key naming a plain template, as the content keys file has it.
class UtilityTest : public ContentFolderTest {
protected:
    // The spawner and pool tests ask for the key "rock", while their searches by name use "Rock",
    // the name of the template's root.
    void SetUp() override {
        content.Write("AssetKeys.json", R"({"entries": [{"key": "rock", "path": "Props/Rock"}]})");
        content.Resource("Props/Rock", R"({"$type": "Template", "root": {"name": "Rock"}})");
    }
    std::vector<std::string> lines;
};

// What a designer event switches off and on.
class BlinkTarget final : public engine::FrameFreeBehaviour {
public:
    bool lit = true;
};

// The name is taken by value because the coroutine outlives the caller's temporary string. The
// vector is a reference and has to outlive the routine, which the fixture member does. With zero
// frames the body never suspends.
engine::Routine Note(std::vector<std::string>& lines, std::string name, int frames) {
    lines.push_back(name + " begins");
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    lines.push_back(name + " ends");
}

}  // namespace

TEST_F(UtilityTest, CoroutinerRunsQueuedRoutinesOneAfterAnother) {
    auto* queue = SceneObject::Create("Queue")->AddComponent<Coroutiner>();
    queue->EnqueueCoroutine(Note(lines, "a", 2));
    queue->EnqueueCoroutine(Note(lines, "b", 0));
    queue->EnqueueCoroutine(Note(lines, "c", 1));
    EXPECT_TRUE(queue->IsRunning());
    // The three routines wait 2 + 0 + 1 frames in total, so six frames are ample. The order of the
    // lines matters: a routine created early must not begin before its predecessor has ended.
    Step(6);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"a begins", "a ends", "b begins", "b ends", "c begins", "c ends"}));
    EXPECT_FALSE(queue->IsRunning());
    // No frame runs before the check, so an idle queue must start the routine within the enqueue
    // call itself.
    queue->EnqueueCoroutine(Note(lines, "d", 0));
    EXPECT_EQ(lines.back(), "d ends") << "an idle queue starts again";

    // Deactivated mid-queue, the run ends; the next routine queued once active again starts a new one.
    queue->EnqueueCoroutine(Note(lines, "e", 5));
    // At this point the routine "e" is waiting for a frame. Deactivation drops it for good, and
    // the queue must not go on believing that it is still running.
    queue->GetSceneObject().SetActive(false);
    queue->GetSceneObject().SetActive(true);
    EXPECT_FALSE(queue->IsRunning());
    queue->EnqueueCoroutine(Note(lines, "f", 0));
    EXPECT_EQ(lines.back(), "f ends");
}

TEST_F(UtilityTest, BreakTagsBecomeLineBreaksAndOtherTextsAreLeftAlone) {
    EXPECT_EQ(TextBRConverter::ReplaceLineBreakTags("one<br/>two"), "one\ntwo");
    EXPECT_EQ(TextBRConverter::ReplaceLineBreakTags("a<br>b<br />c<br/>"), "a\nb\nc\n");
    // Tags other than line breaks stay in the text.
    EXPECT_EQ(TextBRConverter::ReplaceLineBreakTags("a <b>bold</b> text"), "a <b>bold</b> text");

    SceneObject* object = SceneObject::Create("Label");
    auto* label = object->AddComponent<engine::Text>();
    label->SetText("one<br/>two");
    // The label already has its text, so adding the converter has to convert it at once, without
    // waiting for a frame.
    object->AddComponent<TextBRConverter>();
    EXPECT_EQ(label->GetText(), "one\ntwo");
    label->SetText("three<br>four");
    Step();
    EXPECT_EQ(label->GetText(), "three\nfour") << "a new text is converted in the next frame";
}

TEST_F(UtilityTest, TheRichTextConverterLeavesAnEmptyTextAloneAndStillFollowsTheLabel) {
    SceneObject* object = SceneObject::Create("Rune Label");
    auto* label = object->AddComponent<engine::Text>();
    auto* converter = object->AddComponent<RunesetTextBRConverter>();
    EXPECT_EQ(label->GetText(), "");
    label->SetText("rune<br>stone");
    Step();
    EXPECT_EQ(label->GetText(), "rune\nstone");
    // The empty text has to replace the remembered one. Otherwise the same tagged string set
    // afterwards would look unchanged and keep its tag.
    label->SetText("");
    Step();
    EXPECT_EQ(label->GetText(), "");
    EXPECT_EQ(converter->LastRawText(), "") << "the empty text is still taken as the last one seen";
    label->SetText("rune<br>stone");
    Step();
    EXPECT_EQ(label->GetText(), "rune\nstone")
        << "the same text again after the empty one is converted again";
}

TEST_F(UtilityTest, TextChangeWatcherLooksTenTimesASecond) {
    SceneObject* object = SceneObject::Create("Label");
    auto* label = object->AddComponent<engine::Text>();
    auto* watcher = object->AddComponent<TextChangeWatcher>();
    label->SetText("first");
    Simulate(0.05f);
    EXPECT_EQ(watcher->LastText(), "") << "the first look is 0.1 s after enabling";
    // The total is now 0.15 s, past the first look at 0.1 s and before the second.
    Simulate(0.1f);
    EXPECT_EQ(watcher->LastText(), "first");
}

TEST_F(UtilityTest, DestroyAfterEndsItsObjectOnTime) {
    struct Case {
        float destroyTime;
        int framesAlive;
    };
    // 0 goes in the first frame; 0.05 s at 60 frames a second lasts three.
    for (const Case& c : {Case{0.0f, 0}, Case{0.05f, 2}}) {
        SceneObject* object = SceneObject::Create("Casing");
        // The time is set after the component is added, so it must not be read as early as
        // AddComponent.
        object->AddComponent<destroyAfter>()->destroyTime = c.destroyTime;
        Ref<SceneObject> held(object);
        // For the zero case this runs no frames, so the object is checked as created and must be
        // gone after the single step below.
        Step(c.framesAlive);
        EXPECT_TRUE(held) << c.destroyTime;
        Step();
        EXPECT_FALSE(held) << c.destroyTime;
    }
}

TEST_F(UtilityTest, CircleSpawnerForgetsDestroyedSlotsEachFrameUnlessToldToStop) {
    for (const bool stopAfterInitial : {false, true}) {
        SCOPED_TRACE(stopAfterInitial);
        SceneObject* object = SceneObject::Create("Ring");
        // Kept inactive while its fields are filled in, so the component first wakes with its
        // slots and flag in place.
        object->SetActive(false);
        auto* ring = object->AddComponent<CircleSpawner>();
        ring->stopAfterInitial = stopAfterInitial;
        SceneObject* a = SceneObject::Create("A");
        SceneObject* b = SceneObject::Create("B");
        ring->slot = {Ref<SceneObject>(a), Ref<SceneObject>(b)};
        object->SetActive(true);
        Step();
        // Gone at the end of this frame, forgotten in the next.
        engine::Object::Destroy(a);
        Step(2);
        ASSERT_EQ(ring->slot.size(), stopAfterInitial ? 2u : 1u);
        // True in both modes: the list is either b alone, or the dead entry for a followed by b.
        EXPECT_EQ(ring->slot.back().Get(), b);
        // Both gone in one frame, and a stop-after-initial ring keeps its list as it stood.
        engine::Object::Destroy(b);
        Step(2);
        EXPECT_EQ(ring->slot.size(), stopAfterInitial ? 2u : 0u);
    }
}

TEST_F(UtilityTest, WorldObjectDestroyerRemovesTheGivenObjectAtTheEndOfTheFrame) {
    SceneObject* object = SceneObject::Create("Destroyer");
    auto* destroyer = object->AddComponent<WorldObjectDestroyer>();
    SceneObject* crate = SceneObject::Create("Crate");
    SceneObject::Create("Lid", &crate->GetTransform());
    Ref<SceneObject> held(crate);
    // A null argument and a repeated request for the same object must both be harmless.
    destroyer->DestroyWorldObject(nullptr);
    destroyer->DestroyWorldObject(crate);
    destroyer->DestroyWorldObject(crate);
    EXPECT_TRUE(held) << "still there for the rest of the frame";
    Step();
    EXPECT_FALSE(held);
    EXPECT_EQ(runtime->FindObject("Lid"), nullptr) << "its children go with it";

    // Its own object, the one that carries it.
    Ref<SceneObject> self(object);
    destroyer->DestroyWorldObject(object);
    Step();
    EXPECT_FALSE(self);
}

TEST_F(UtilityTest, ReactivateInTimeRaisesItsEventsAroundTheDelay) {
    SceneObject* sign = SceneObject::Create("Sign");
    SceneObject* object = SceneObject::Create("Blinker");
    // Activation raises the first event, so the calls have to be attached while the object is
    // still inactive.
    object->SetActive(false);
    auto* blink = object->AddComponent<ReactivateInTime>();
    auto* lamp = sign->AddComponent<BlinkTarget>();
    ASSERT_TRUE(blink->before.AddCall({sign, "BlinkTarget", "Off", {}}));
    ASSERT_TRUE(blink->after.AddCall({sign, "BlinkTarget", "On", {}}));
    object->SetActive(true);
    // No frame has run yet: the "before" event fires during activation. The checks that follow
    // place the "after" event between 0.4 and 0.6 s.
    EXPECT_FALSE(lamp->lit);
    Simulate(0.4f);
    EXPECT_FALSE(lamp->lit);
    Simulate(0.2f);
    EXPECT_TRUE(lamp->lit);
}

TEST_F(UtilityTest, WaveAndRingPositionsStayInTheirRanges) {
    engine::Random::Seed(7);
    engine::SceneObject* centre = SceneObject::Create("Centre");
    centre->GetTransform().SetPosition({10, 2, -4});
    for (int i = 0; i < 200; ++i) {
        const float wave = FloatExtensions::Wave(10.0f, 0.2f);
        // The limits are 10 * 0.2 = 2 and 10 * 1.2 = 12.
        EXPECT_GE(wave, 2.0f);
        EXPECT_LE(wave, 12.0f);
        const engine::Vector3 p =
            TransformExtension::GetCircleSpawnPosition(centre->GetTransform(), 5.0f, 5.0f);
        // Taking away the centre's x of 10 and z of -4 leaves the horizontal offset, whose length
        // must be 5. The height stays that of the centre.
        EXPECT_NEAR(glm::length(engine::Vector2(p.x - 10.0f, p.z + 4.0f)), 5.0f, 1e-4f);
        EXPECT_FLOAT_EQ(p.y, 2.0f);
    }

    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* child = SceneObject::Create("Child", &parent->GetTransform());
    // GetChildren gives null until CacheChildren has been called for that parent.
    EXPECT_EQ(TransformExtension::GetChildren(parent->GetTransform()), nullptr);
    TransformExtension::CacheChildren(parent->GetTransform());
    const TransformExtension::Children* children = TransformExtension::GetChildren(parent->GetTransform());
    ASSERT_NE(children, nullptr);
    ASSERT_EQ(children->size(), 1u);
    EXPECT_EQ(children->front().Get(), &child->GetTransform());
}

TEST_F(UtilityTest, FogDisablerPutsTheFogBackAsItWas) {
    engine::NullRenderBackend backend;
    runtime->SetRenderBackend(&backend);
    SceneObject::Create("Fog")->AddComponent<FogDisabler>();
    SceneObject* map = SceneObject::Create(FogDisabler::TOP_DOWN_CAMERA);
    map->AddComponent<engine::Camera>();
    bool fogWhileMapDraws = true;
    engine::RenderPipeline::BeginCameraRendering().Add([&](engine::Camera& camera) {
        if (camera.Name() == FogDisabler::TOP_DOWN_CAMERA) fogWhileMapDraws = engine::RenderSettings::Fog();
    });
    // Running with fog on and with fog off catches a restore that simply switches fog on.
    for (const bool fog : {true, false}) {
        engine::RenderSettings::SetFog(fog);
        // Set back to true each round, so the check below fails if the map camera never renders.
        fogWhileMapDraws = true;
        Step();
        EXPECT_FALSE(fogWhileMapDraws);
        EXPECT_EQ(engine::RenderSettings::Fog(), fog) << "a scene without fog stays without";
    }
    // The backend is a local variable, so it has to be detached before it goes out of scope.
    runtime->SetRenderBackend(nullptr);
}

TEST_F(UtilityTest, FollowersFindTheMainCameraOnTheirSchedule) {
    auto* canvas = SceneObject::Create("Hud")->AddComponent<engine::Canvas>();
    canvas->GetSceneObject().AddComponent<ScreenSpaceCameraFinder>();
    SceneObject* listener = SceneObject::Create("Listener");
    listener->AddComponent<ActiveCameraTracker>();
    Step();
    EXPECT_EQ(canvas->WorldCamera(), nullptr) << "no camera yet";

    SceneObject* eye = SceneObject::Create("Eye");
    eye->SetTag(engine::Camera::MAIN_CAMERA_TAG);
    auto* camera = eye->AddComponent<engine::Camera>();
    eye->GetTransform().SetPosition({3, 2, 1});
    Simulate(0.2f);
    EXPECT_EQ(canvas->WorldCamera(), nullptr);
    EXPECT_EQ(listener->GetTransform().Position(), engine::Vector3(0.0f)) << "the next look is at 0.33 s";
    // 1.1 s have now passed since the camera appeared, enough for the tracker's 0.33 s interval
    // and for the canvas finder's slower one.
    Simulate(0.9f);
    EXPECT_EQ(canvas->WorldCamera(), camera) << "found within the second";
    EXPECT_EQ(listener->GetTransform().Position(), engine::Vector3(3, 2, 1));
}

TEST_F(UtilityTest, SpawnerListsLateInstancesAndLetsGoOfThoseWhoseSpawnerWent) {
    SceneObject* object = SceneObject::Create("Spawner");
    object->SetActive(false);
    auto* spawner = object->AddComponent<AddressableSpawner>();
    // The second entry has an empty key. It must log the message checked below without stopping
    // the first entry from spawning.
    spawner->assetDataList = {{"rock", {0, 1, 0}}, {"", {}}};
    object->SetActive(true);
    EXPECT_TRUE(log.Contains("AssetReference eksik!"));
    spawner->SetEnabled(false);
    Step();
    ASSERT_EQ(spawner->SpawnedObjects().size(), 1u) << "disabled before it came, it is still listed";
    Ref<SceneObject> rock = spawner->SpawnedObjects().front();
    EXPECT_EQ(rock->GetTransform().Parent(), &object->GetTransform());
    EXPECT_EQ(rock->GetTransform().LocalPosition(), engine::Vector3(0, 1, 0));
    spawner->DestroyAllObjects();
    Step();
    EXPECT_FALSE(rock);

    // The request is still under way when the spawner is destroyed, so the instance arrives with
    // no owner left to list it.
    spawner->SpawnObject({"rock", {}});
    engine::Object::Destroy(object);
    Step(2);
    EXPECT_EQ(runtime->FindObject("Rock"), nullptr) << "an instance whose spawner went is let go at once";
}

TEST_F(UtilityTest, StaticPoolHandsOutOnlyLiveInstancesItMade) {
    std::vector<SceneObject*> got;
    const auto take = [&](SceneObject& instance) { got.push_back(&instance); };
    SpawnData data;
    data.Position = {1, 2, 3};
    // Of these three requests one is valid, and its instance is handed over in a later frame,
    // hence the step before the count.
    StaticPool::Get("", data, take);
    StaticPool::Get(*SceneObject::Create("Stranger"), data, take);
    StaticPool::Get("rock", data, take);
    Step();
    ASSERT_EQ(got.size(), 1u) << "an empty key and an instance it did not make give nothing";
    SceneObject* first = got.front();
    EXPECT_EQ(first->GetTransform().Position(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(StaticPool::GetReference(*first), "rock");

    StaticPool::Take(*first);
    StaticPool::Take(*first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(StaticPool::PooledCount("rock"), 1u) << "taken twice, it is one instance";
    data.Position = {4, 5, 6};
    // No step is needed here: with an instance waiting in the pool, the callback runs before Get
    // returns.
    StaticPool::Get(*first, data, take);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got.back(), first) << "the instance put aside comes back at once";
    EXPECT_TRUE(first->ActiveSelf());

    // Put aside and then destroyed with its scene: never handed out, a new one is made instead.
    StaticPool::Take(*first);
    engine::Object::DestroyImmediate(first);
    StaticPool::Get("rock", data, take);
    // The dead instance was passed over, and its replacement still has to load, so nothing has
    // been handed out yet.
    EXPECT_EQ(got.size(), 2u);
    Step();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_FALSE(got.back()->IsDead());

    Ref<SceneObject> last(got.back());
    // The last instance was never put back, so this also shows that ReleaseAll destroys those
    // still in use.
    StaticPool::ReleaseAll();
    Step();
    EXPECT_FALSE(last);
    EXPECT_EQ(StaticPool::MadeCount(), 0u);
    EXPECT_EQ(StaticPool::PooledCount("rock"), 0u);
}

TEST_F(UtilityTest, StaticPoolLetsGoOfAnInstanceWhoseRootWentOnTheWay) {
    SceneObject* root = SceneObject::Create("Root");
    SpawnData data;
    data.Root = &root->GetTransform();
    int calls = 0;
    StaticPool::Get("rock", data, [&](SceneObject&) { ++calls; });
    // The root goes while the instance is still on its way. The callback must then not run, and
    // the instance must neither be counted nor stay in the scene.
    engine::Object::DestroyImmediate(root);
    Step(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(StaticPool::MadeCount(), 0u);
    EXPECT_EQ(runtime->FindObject("Rock"), nullptr);
}

// The type and action names have to match the strings that the ReactivateInTime test passes to
// AddCall.
CAMPER_REGISTER_TYPE(BlinkTarget)
CAMPER_DESIGNER_ACTION(BlinkTarget, "Off", [](BlinkTarget& t) { t.lit = false; })
CAMPER_DESIGNER_ACTION(BlinkTarget, "On", [](BlinkTarget& t) { t.lit = true; })
