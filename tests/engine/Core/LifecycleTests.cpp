/*
 * Checks when the runtime calls the hooks of behaviours: create and enable on activation, start
 * and the updates in frame steps, disable and destroy at the end. Most tests attach Probe
 * components that write each hook to the shared recorder, then compare the exact lines. An object
 * that should be set up before its hooks run is made inactive first, because adding a component to
 * an active object wakes it at once. The last test covers component lookup instead.
 */
#include <gmock/gmock.h>

#include "engine/Core/Runtime.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Rendering/Light.h"
#include "engine/Rendering/MeshRenderer.h"
#include "tests/engine/Probe.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::EngineTest;
using testing_support::EventRecorder;

class Lifecycle : public EngineTest {
protected:
    EventRecorder rec;
};

TEST_F(Lifecycle, TreeBuiltInactiveRunsCreateThenEnablePerComponentDepthFirstOnActivation) {
    SceneObject* root = SceneObject::Create("root");
    root->SetActive(false);
    root->AddComponent<Probe>(&rec);
    SceneObject* child = SceneObject::Create("child", &root->GetTransform());
    child->AddComponent<Probe>(&rec);
    // This second Probe on the child is the one that gives an OnCreate(child) without an OnEnable
    // after it.
    child->AddComponent<Probe>(&rec)->SetEnabled(false);
    SceneObject::Create("grandchild", &child->GetTransform())->AddComponent<Probe>(&rec);
    SceneObject::Create("second", &root->GetTransform())->AddComponent<Probe>(&rec);
    EXPECT_TRUE(rec.Lines().empty());

    root->SetActive(true);
    // A disabled behaviour is still created; it just is not enabled.
    EXPECT_THAT(rec.Lines(),
                ElementsAre("OnCreate(root)", "OnEnable(root)", "OnCreate(child)", "OnEnable(child)",
                            "OnCreate(child)", "OnCreate(grandchild)", "OnEnable(grandchild)", "OnCreate(second)",
                            "OnEnable(second)"));
    rec.Clear();
    Step();
    // Start waits for the first frame after activation and leaves out the disabled Probe, so child
    // appears once.
    EXPECT_THAT(rec.Lines(), ElementsAre("OnStart(root)", "OnStart(child)", "OnStart(grandchild)", "OnStart(second)"));
}

TEST_F(Lifecycle, StartRunsOnceBeforeFirstUpdateAndNotForDisabledBehaviours) {
    SceneObject* o = SceneObject::Create("a");
    o->SetActive(false);
    // With true the Probe also records its update hooks, which the expected lines below include.
    auto* p = o->AddComponent<Probe>(&rec, true);
    auto* off = o->AddComponent<Probe>(&rec, true);
    off->SetEnabled(false);
    o->SetActive(true);
    Step(2);
    // The second OnCreate(a) comes from the disabled Probe. Two frames give two pairs of updates
    // but one start.
    EXPECT_THAT(rec.Lines(), ElementsAre("OnCreate(a)", "OnEnable(a)", "OnCreate(a)", "OnStart(a)", "OnUpdate(a)",
                                         "OnLateUpdate(a)", "OnUpdate(a)", "OnLateUpdate(a)"));
    EXPECT_EQ(p->updates, 2);
    EXPECT_EQ(off->updates, 0);
    rec.Clear();
    off->SetEnabled(true);
    Step();
    // The recorder was cleared, so this one start belongs to the Probe just enabled; the other is
    // not started again. Its first update follows in the same frame.
    EXPECT_EQ(rec.Count("OnStart(a)"), 1u);
    EXPECT_EQ(off->updates, 1);
}

TEST_F(Lifecycle, BehaviourDisablingItselfInCreateGetsNoEnable) {
    SceneObject* o = SceneObject::Create("a");
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>(&rec);
    // The callback can be set in time only because the object is inactive; on an active one
    // OnCreate would have run inside AddComponent.
    p->onCreate = [](Probe& self) { self.SetEnabled(false); };
    o->SetActive(true);
    // There is no OnDisable either, since the behaviour was never enabled.
    EXPECT_THAT(rec.Lines(), ElementsAre("OnCreate(a)"));
    Step();
    EXPECT_EQ(p->updates, 0);
}

TEST_F(Lifecycle, AddedDuringUpdateStartsAndUpdatesFromNextFrame) {
    SceneObject* o = SceneObject::Create("a");
    Probe* added = nullptr;
    auto* spawner = o->AddComponent<Probe>();
    spawner->onUpdate = [&](Probe& self) {
        // The check keeps the spawner from adding another Probe in the second frame.
        if (!added) added = self.GetSceneObject().AddComponent<Probe>(&rec, true);
    };
    Step();
    ASSERT_NE(added, nullptr);
    // Create and enable run inside AddComponent. Start and both updates wait for the next frame,
    // even though the late update of this frame was still to come.
    EXPECT_THAT(rec.Lines(), ElementsAre("OnCreate(a)", "OnEnable(a)"));
    EXPECT_EQ(added->lateUpdates, 0);
    Step();
    EXPECT_EQ(added->updates, 1);
    EXPECT_EQ(rec.Count("OnStart(a)"), 1u);
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameAndDisableComesBeforeDestroy) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->AddComponent<Probe>(&rec);
    SceneObject::Create("child", &parent->GetTransform())->AddComponent<Probe>(&rec);
    Ref<SceneObject> ref(parent);
    Step();
    rec.Clear();

    Object::Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_TRUE(rec.Lines().empty());
    Step();
    EXPECT_FALSE(ref);
    // The whole tree is disabled before the first destroy hook runs, so in OnDisable a behaviour
    // can still reach the others. Both passes go from parent to child.
    EXPECT_THAT(rec.Lines(), ElementsAre("OnDisable(parent)", "OnDisable(child)", "OnDestroy(parent)", "OnDestroy(child)"));
    EXPECT_EQ(runtime->ActiveScene()->RootCount(), 0u);
}

TEST_F(Lifecycle, DestroyFromOwnHookIsSafeAndNeverCreatedObjectsGetNoDestroyHook) {
    SceneObject* o = SceneObject::Create("self");
    auto* p = o->AddComponent<Probe>(&rec);
    p->onUpdate = [](Probe& self) {
        // The object stays valid until the frame ends, so the running hook can go on using it
        // after this call.
        Object::Destroy(&self.GetSceneObject());
        Object::Destroy(&self.GetSceneObject());  // twice is harmless
    };
    SceneObject* sleeper = SceneObject::Create("sleeper");
    sleeper->SetActive(false);
    sleeper->AddComponent<Probe>(&rec);
    Ref<SceneObject> a(o), b(sleeper);
    Step();
    Object::DestroyImmediate(sleeper);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // The sleeper leaves no line at all: it was never active, so OnCreate did not run and
    // OnDestroy is not owed.
    EXPECT_THAT(rec.Lines(), ElementsAre("OnCreate(self)", "OnEnable(self)", "OnStart(self)", "OnDisable(self)",
                                         "OnDestroy(self)"));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObjectAndTransformCannotBeDestroyed) {
    SceneObject* o = SceneObject::Create("a");
    auto* p = o->AddComponent<Probe>(&rec);
    Ref<Probe> ref(p);
    Object::Destroy(p);
    // The request is refused with an error, because a scene object has to keep its Transform.
    Object::Destroy(&o->GetTransform());
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    // The one component left is the Transform.
    EXPECT_EQ(o->ComponentCount(), 1u);
    EXPECT_TRUE(log.Contains("cannot be destroyed", LogLevel::Error));
    EXPECT_EQ(rec.Count("OnDestroy(a)"), 1u);
}

TEST_F(Lifecycle, DeactivatingParentDisablesChildrenAndReactivatingDoesNotCreateAgain) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", &parent->GetTransform());
    child->AddComponent<Probe>(&rec);
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The object's own flag is untouched by the parent, which is how it comes back when the parent
    // is activated again.
    EXPECT_TRUE(child->ActiveSelf());
    parent->SetActive(true);
    // Coming back gives OnEnable alone; OnCreate runs once in a behaviour's life.
    EXPECT_THAT(rec.Lines(), ElementsAre("OnCreate(child)", "OnEnable(child)", "OnDisable(child)", "OnEnable(child)"));
}

TEST_F(Lifecycle, ReparentingUnderInactiveParentDisables) {
    SceneObject* off = SceneObject::Create("off");
    off->SetActive(false);
    SceneObject* o = SceneObject::Create("o");
    o->AddComponent<Probe>(&rec);
    // The move takes effect at once: the disable is expected without a step in between.
    o->GetTransform().SetParent(&off->GetTransform());
    EXPECT_FALSE(o->ActiveInHierarchy());
    EXPECT_THAT(rec.Lines(), ElementsAre("OnCreate(o)", "OnEnable(o)", "OnDisable(o)"));
}

TEST_F(Lifecycle, DisablingDuringUpdateSkipsLaterHooksThisFrame) {
    SceneObject* o = SceneObject::Create("a");
    auto* first = o->AddComponent<Probe>();
    auto* second = o->AddComponent<Probe>();
    // first was added first and so updates first, which lets it switch off second before its turn
    // in the same frame.
    first->onUpdate = [&](Probe&) { second->SetEnabled(false); };
    Step();
    EXPECT_EQ(second->updates, 0);
    EXPECT_EQ(second->lateUpdates, 0);
    EXPECT_EQ(first->lateUpdates, 1);
    // The disabled behaviour has left the update pass, and only first is counted.
    EXPECT_EQ(runtime->UpdatingBehaviourCount(), 1u);
}

// Colliders, renderers and lights do nothing per frame; the frame passes leave them out, while they
// are still enabled and started like any behaviour.
TEST_F(Lifecycle, KindsWithoutFrameHooksStayOutOfTheFramePasses) {
    SceneObject* o = SceneObject::Create("crate");
    o->AddComponent<Probe>();
    auto* box = o->AddComponent<BoxCollider>();
    o->AddComponent<MeshRenderer>();
    o->AddComponent<Light>();
    Step();
    // Four components were added, but only the Probe counts.
    EXPECT_EQ(runtime->UpdatingBehaviourCount(), 1u);
    EXPECT_TRUE(box->Enabled());
    EXPECT_TRUE(box->IsInWorld());
}

TEST_F(Lifecycle, RuntimeTeardownRunsEveryDisableAndDestroyHook) {
    {
        SceneObject::Create("a")->AddComponent<Probe>(&rec);
        SceneObject* kept = SceneObject::Create("kept");
        kept->AddComponent<Probe>(&rec);
        runtime->KeepAcrossScenes(*kept);
        // Destroys the runtime while the test is still running, so that the hooks it calls can be
        // checked. Nothing after this may use runtime or the objects.
        runtime.reset();
    }
    EXPECT_EQ(rec.Count("OnDisable(a)"), 1u);
    EXPECT_EQ(rec.Count("OnDestroy(a)"), 1u);
    // Being kept across scenes does not exempt an object from the final teardown.
    EXPECT_EQ(rec.Count("OnDestroy(kept)"), 1u);
}

TEST_F(Lifecycle, ComponentLookupByTypeInterfaceChildrenAndParents) {
    // A plain interface outside the engine's types, to show that lookup also works by a base class
    // that is not a component.
    struct IMarker {
        virtual ~IMarker() = default;
    };
    struct Marked : Behaviour, IMarker {};

    SceneObject* root = SceneObject::Create("root");
    SceneObject* mid = SceneObject::Create("mid", &root->GetTransform());
    SceneObject* leaf = SceneObject::Create("leaf", &mid->GetTransform());
    auto* onLeaf = leaf->AddComponent<Marked>();
    auto* onRoot = root->AddComponent<Marked>();

    EXPECT_EQ(root->GetComponent<IMarker>(), onRoot);
    EXPECT_EQ(mid->GetComponentInChildren<IMarker>(), onLeaf);
    // The upward search starts at the object itself, so leaf finds its own component; mid has none
    // and goes on to root.
    EXPECT_EQ(leaf->GetComponentInParent<Marked>(), onLeaf);
    EXPECT_EQ(mid->GetComponentInParent<Marked>(), onRoot);
    EXPECT_EQ(root->GetComponentsInChildren<IMarker>().size(), 2u);
    EXPECT_EQ(root->GetComponent<Transform>(), &root->GetTransform());

    mid->SetActive(false);
    // Leaf is inactive through its parent, so only root's component is left. Passing true includes
    // inactive objects and gives 2 again.
    EXPECT_EQ(root->GetComponentsInChildren<IMarker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<IMarker>(true).size(), 2u);
    EXPECT_EQ(runtime->FindFirstObjectOfType<IMarker>(), onRoot);
    EXPECT_EQ(runtime->FindObjectsOfType<Marked>(true).size(), 2u);

    // A Ref to an interface has to notice the destruction of the object behind it just like a Ref
    // to a component.
    Ref<IMarker> byInterface(onLeaf);
    EXPECT_TRUE(byInterface);
    Object::DestroyImmediate(leaf);
    EXPECT_FALSE(byInterface);
}
