/*
 * Checks two singleton bases through small services placed on scene objects. One base searches for
 * an instance when read; the other also moves its object into the persistent scene and makes later
 * copies destroy themselves. The persistent tests build an object while it is inactive, activate
 * it so the creation step runs, and then look at the static instance, the parent and the scene. A
 * requested destruction is only complete after the runtime has stepped.
 */
#include <gtest/gtest.h>

#include "engine/Content/Serialization.h"
#include "engine/Core/Runtime.h"
#include "foundation/Singletons/PersistentSingleton.h"
#include "foundation/Singletons/Singleton.h"
#include "tests/support/EngineTest.h"

using engine::Object;
using engine::SceneObject;
using testing_support::EngineTest;

namespace {

class SceneService final : public Singleton<SceneService> {};

class LongLivedService final : public PersistentSingleton<LongLivedService> {
public:
    // Set to 7 on the first instance, so reading 7 later shows that its data outlived the arrival
    // of a copy.
    int state = 0;
    bool IsTheInstance() const { return _enabled; }
};

class Marker final : public engine::Behaviour {
public:
    bool created = false;

protected:
    void OnCreate() override { created = true; }
};

class ServiceReader final : public engine::Behaviour {
public:
    LongLivedService* found = nullptr;

protected:
    void OnCreate() override { found = LongLivedService::Instance(); }
};

// Made inactive so fields can be set before the creation step runs.
LongLivedService* PlaceService(const std::string& name, engine::Transform* parent = nullptr,
                               bool unparent = true) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->SetActive(false);
    auto* service = object->AddComponent<LongLivedService>();
    service->AutomaticallyUnparentOnAwake = unparent;
    // The creation step runs inside this call, so on return the service is already the instance or
    // has asked for its own destruction.
    object->SetActive(true);
    return service;
}

}  // namespace

class SingletonTest : public EngineTest {};

TEST_F(SingletonTest, InstanceIsFoundOnFirstReadAndSearchedAgainWhileNone) {
    EXPECT_EQ(SceneService::Instance(), nullptr);
    SceneObject* inactive = SceneObject::Create("inactive");
    inactive->SetActive(false);
    inactive->AddComponent<SceneService>();
    EXPECT_EQ(SceneService::Instance(), nullptr);

    auto* first = SceneObject::Create("first")->AddComponent<SceneService>();
    auto* second = SceneObject::Create("second")->AddComponent<SceneService>();
    // The earlier null results were not kept as the answer. With two candidates, the search gives
    // the one created first.
    EXPECT_EQ(SceneService::Instance(), first);
    SceneService::SetInstance(second);
    EXPECT_EQ(SceneService::Instance(), second);

    Object::Destroy(&second->GetSceneObject());
    Step();
    // With the instance set by hand destroyed, the next read searches again instead of returning a
    // dead pointer.
    EXPECT_EQ(SceneService::Instance(), first);
}

TEST_F(SingletonTest, TheFirstPersistentInstanceWinsAndLaterCopiesDestroyThemselves) {
    EXPECT_FALSE(LongLivedService::HasInstance());
    LongLivedService* first = PlaceService("first");
    first->state = 7;
    EXPECT_EQ(LongLivedService::Current(), first);
    EXPECT_TRUE(first->IsTheInstance());
    EXPECT_EQ(first->GetSceneObject().GetScene(), &runtime->PersistentScene());

    // The next scene brings its own copy.
    engine::Scene& level = runtime->CreateScene("Level");
    runtime->SetActiveScene(level);
    LongLivedService* copy = PlaceService("copy");
    // The Ref turns false once the object is gone, so it can be tested after the step, when the
    // raw copy pointer must no longer be used.
    engine::Ref<SceneObject> copyObject = &copy->GetSceneObject();
    EXPECT_TRUE(copyObject->IsDestroyRequested());
    EXPECT_FALSE(copy->IsTheInstance());
    Step();
    EXPECT_FALSE(copyObject);
    EXPECT_EQ(LongLivedService::Instance(), first);
    EXPECT_EQ(first->state, 7);
}

TEST_F(SingletonTest, APersistentServiceOnAChildMovesToTheRootKeepingItsPlace) {
    SceneObject* holder = SceneObject::Create("holder");
    holder->SetActive(false);
    holder->GetTransform().SetPosition({1, 2, 3});
    SceneObject* child = SceneObject::Create("service", &holder->GetTransform());
    child->GetTransform().SetLocalPosition({1, 0, 0});
    child->AddComponent<LongLivedService>();
    auto* marker = SceneObject::Create("sibling", &holder->GetTransform())->AddComponent<Marker>();
    // One activation wakes the whole tree, and the service leaves its parent during it, before the
    // sibling's turn.
    holder->SetActive(true);

    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(child->GetScene(), &runtime->PersistentScene());
    // The holder at (1, 2, 3) plus the local offset (1, 0, 0) gives (2, 2, 3), which must not
    // change when the parent is lost.
    EXPECT_EQ(child->GetTransform().Position(), glm::vec3(2, 2, 3));
    EXPECT_EQ(holder->GetScene(), runtime->ActiveScene());
    // The object that followed the service in the tree still wakes up.
    EXPECT_TRUE(marker->created);
}

TEST_F(SingletonTest, WithoutUnparentingTheWholeRootIsKept) {
    SceneObject* holder = SceneObject::Create("holder");
    LongLivedService* service = PlaceService("service", &holder->GetTransform(), false);
    EXPECT_EQ(service->GetSceneObject().Parent(), holder);
    EXPECT_EQ(holder->GetScene(), &runtime->PersistentScene());
}

TEST_F(SingletonTest, AnInstanceFoundBeforeItsCreationIsStillKept) {
    // The reader's creation step runs first and finds the service, whose own step has not run yet.
    SceneObject* object = SceneObject::Create("service");
    object->SetActive(false);
    auto* reader = object->AddComponent<ServiceReader>();
    auto* service = object->AddComponent<LongLivedService>();
    object->SetActive(true);
    ASSERT_EQ(reader->found, service);
    EXPECT_TRUE(service->IsTheInstance());
    EXPECT_EQ(object->GetScene(), &runtime->PersistentScene());
    // The static instance is already set when the service's own creation step runs, so it must
    // recognise itself there and not act as a copy.
    EXPECT_FALSE(object->IsDestroyRequested());
}

CAMPER_DEFINE_FIELDS(PersistentSingleton<LongLivedService>)
