/*
 * Checks the life of scenes and of the objects in them: unloading, keeping objects across scenes,
 * the holding scene and the choice of the main camera. Objects carry a Probe that reports its
 * callbacks to the shared EventRecorder, and the tests count those reports before and after a
 * Step. The timing matters: unloading puts objects to sleep at once but destroys them when the
 * frame ends, so what is expected differs on either side of the Step.
 */
#include <gmock/gmock.h>

#include "engine/Core/Event.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/RenderBackend.h"
#include "tests/engine/Probe.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::EventRecorder;

// Shared by the tests here, so SetUp puts it back to zero before each one.
int probe_touches = 0;

class Scenes : public EngineTest {
protected:
    EventRecorder rec;
    void SetUp() override { probe_touches = 0; }
};

TEST_F(Scenes, UnloadingDestroysItsObjectsButKeptObjectsSurvive) {
    Scene& level = runtime->CreateScene("level");
    // Objects made without a scene go into the active one, so from here on they land in level and
    // are subject to its unloading.
    runtime->SetActiveScene(level);
    SceneObject* local = SceneObject::Create("local");
    local->AddComponent<Probe>(&rec);
    SceneObject* kept = SceneObject::Create("kept");
    SceneObject* keptChild = SceneObject::Create("keptChild", &kept->GetTransform());
    runtime->KeepAcrossScenes(*keptChild);  // keeps the root, with a warning
    EXPECT_TRUE(log.Contains("not a root object", LogLevel::Warning));
    Ref<SceneObject> localRef(local), keptRef(kept);

    runtime->UnloadScene(level);
    EXPECT_TRUE(localRef);  // closed and asleep now, destroyed when the frame ends
    EXPECT_FALSE(local->ActiveInHierarchy());
    EXPECT_EQ(rec.Count("OnDisable(local)"), 1u);
    EXPECT_EQ(rec.Count("OnDestroy(local)"), 0u);
    Step();
    EXPECT_FALSE(localRef);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(rec.Count("OnDestroy(local)"), 1u);
    // Unloading the active scene hands that role back to Main.
    EXPECT_EQ(runtime->ActiveScene()->Name(), "Main");
    EXPECT_EQ(runtime->FindObject("keptChild"), keptChild);
    EXPECT_TRUE(kept->IsInLiveScene());

    runtime->UnloadScene(runtime->PersistentScene());
    EXPECT_TRUE(log.Contains("cannot be unloaded", LogLevel::Error));
}

TEST_F(Scenes, SeveralOpenScenesAndHeldObjectsThatNeverRun) {
    Scene& extra = runtime->CreateScene("extra");
    SceneObject::Create("inExtra", extra)->AddComponent<Probe>(&rec);
    EXPECT_EQ(runtime->OpenScenes().size(), 2u);
    EXPECT_EQ(runtime->FindScene("extra"), &extra);

    SceneObject* held = SceneObject::Create("held", runtime->HoldingScene());
    auto* heldProbe = held->AddComponent<Probe>(&rec);
    Step();
    EXPECT_FALSE(held->ActiveInHierarchy());
    EXPECT_FALSE(held->IsInLiveScene());
    EXPECT_EQ(heldProbe->updates, 0);
    // Both objects carry a Probe, yet the search passes over the one in the holding scene.
    EXPECT_EQ(runtime->FindFirstObjectOfType<Probe>(true)->Name(), "inExtra");

    // Moving it into an open scene wakes it like a newly made tree.
    Transform& anchor = SceneObject::Create("anchor")->GetTransform();
    held->GetTransform().SetParent(&anchor);
    EXPECT_TRUE(held->ActiveInHierarchy());
    EXPECT_EQ(rec.Count("OnCreate(held)"), 1u);
}

TEST_F(Scenes, MainCameraIsFirstEnabledTaggedCameraAndNullRendererSeesIt) {
    NullRenderBackend renderer;
    runtime->SetRenderBackend(&renderer);
    SceneObject* untagged = SceneObject::Create("untagged");
    untagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);

    SceneObject* a = SceneObject::Create("a");
    a->SetTag(Camera::MAIN_CAMERA_TAG);
    Camera* ca = a->AddComponent<Camera>();
    SceneObject* b = SceneObject::Create("b");
    b->SetTag(Camera::MAIN_CAMERA_TAG);
    Camera* cb = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), ca);
    EXPECT_FLOAT_EQ(ca->FieldOfView(), 60.0f);
    // The role moves to the next tagged camera at once, with no frame in between.
    ca->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), cb);
    Step();
    EXPECT_EQ(renderer.FramesRendered(), 1u);
    EXPECT_EQ(renderer.LastCameraName(), "b");
    // The renderer is a local of this test while the runtime belongs to the fixture, so the
    // pointer is taken back before the renderer goes out of scope.
    runtime->SetRenderBackend(nullptr);
}

TEST_F(Scenes, ASceneMayBeUnloadedFromItsOwnRoutinesEventsAndHooks) {
    Scene& level = runtime->CreateScene("level");
    runtime->SetActiveScene(level);
    SceneObject* host = SceneObject::Create("host");
    Probe* probe = host->AddComponent<Probe>(&rec);
    Event<> clicked;
    EventToken unload = clicked.Add([&] { runtime->UnloadScene(level); });
    clicked.Add(probe, &Probe::Touch);  // skipped once its object is gone
    // The event comes in as a parameter, not as a capture. Captures stay in the lambda object,
    // which is a temporary and gone after this statement, while parameters are kept in the
    // coroutine's own frame.
    probe->StartRoutine([](Event<>& e) -> Routine {
        co_await NextFrame();
        // The unload happens inside a routine of an object in that very scene. The scene closes,
        // but the probe lives until the frame ends and still takes its one Touch.
        e.Raise();
        co_await NextFrame();
    }(clicked));
    Step(3);
    EXPECT_EQ(runtime->FindScene("level"), nullptr);
    EXPECT_EQ(rec.Count("OnDestroy(host)"), 1u);
    EXPECT_EQ(probe_touches, 1);
    clicked.Remove(unload);
    clicked.Raise();  // the member subscriber's object is gone: not called
    EXPECT_EQ(probe_touches, 1);
}

void Probe::Touch() { ++probe_touches; }
