/*
 * Checks how scene-bound pools are made, filled, emptied and torn down, using a one-field
 * component as the pooled thing. The fixture builds a template, the template acts as the key of
 * its pool, and instances are taken from and released to that pool either by hand or by their own
 * timer. A single pool handler object lives in the open scene and owns the pools, so unloading
 * that scene ends them while the templates survive.
 */
#include <gtest/gtest.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "foundation/Pooling/ScenePools.h"
#include "tests/support/EngineTest.h"

using engine::Ref;
using engine::SceneObject;

namespace {
struct Spark : engine::Behaviour {
    CAMPER_FIELDS(Spark, engine::Behaviour, heat)
public:
    // Differs from the 7 that the fixture sets, so a copy reading 7 proves the template's value
    // was carried over.
    float heat = 1;
};
}  // namespace
CAMPER_REGISTER_TYPE(Spark)

class ScenePoolsTest : public testing_support::EngineTest {
protected:
    Spark* MakeTemplate(const char* name = "spark") {
        // The template sits in the holding scene because later tests unload the scene that holds
        // the pools and then ask for a new pool with the same template.
        SceneObject* o = SceneObject::Create(name, runtime->HoldingScene());
        Spark* s = o->AddComponent<Spark>();
        s->heat = 7;
        return s;
    }
};

TEST_F(ScenePoolsTest, GetObjectMakesOnePoolAndDistinctActiveCopies) {
    Spark* tmpl = MakeTemplate();
    Spark* a = ScenePools::GetObject(*tmpl);
    Spark* b = ScenePools::GetObject(*tmpl, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->GetSceneObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(a->heat, 7);
    EXPECT_FLOAT_EQ(b->GetTransform().Position().y, 2);
    ObjectPoolOf<Spark>* pool = ScenePools::GetPool(*tmpl);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Capacity(), ScenePools::DEFAULT_POOL_CAPACITY);
    // Two requests were made with one template, so a second pool here would mean the lookup by
    // template failed.
    EXPECT_EQ(ScenePools::PoolHandler()->Pools.size(), 1u);
    EXPECT_EQ(ScenePools::PoolHandler()->GetSceneObject().Name(), "ScenePools");
}

TEST_F(ScenePoolsTest, CapacityLimitsReleasingPopulatingAndTrimming) {
    Spark* tmpl = MakeTemplate();
    ObjectPoolOf<Spark>* pool = ScenePools::CreatePool(*tmpl, 100, 16, "Effects", 1.0f);
    EXPECT_EQ(pool->PooledCount(), 15);  // one below the capacity
    // A second request for the same template returns the existing pool and leaves its capacity at
    // 16: the 17 releases below still keep 16, not 4.
    EXPECT_EQ(ScenePools::CreatePool(*tmpl, 0, 4, "", 1.0f), pool);
    EXPECT_EQ(pool->TemplateCopy()->GetTransform().Parent()->Name(), "Effects");

    std::vector<PoolableObject*> out;
    // Seventeen takes from 15 pooled instances force the pool to make more, and giving them all
    // back then goes one past the capacity.
    for (int i = 0; i < 17; ++i) out.push_back(pool->GetInstance());
    for (PoolableObject* p : out) pool->ReleaseInstance(*p);
    Step();
    EXPECT_EQ(pool->PooledCount(), 16);  // the 17th was destroyed
    // The argument is the number to keep, not the number to drop: 3 leaves three of sixteen and 0
    // empties the pool. Asking to keep 17 when 16 are held throws.
    EXPECT_THROW(pool->ReleaseInstances(17), std::out_of_range);
    pool->ReleaseInstances(3);
    EXPECT_EQ(pool->PooledCount(), 3);
    pool->ReleaseInstances(0);
    EXPECT_EQ(pool->PooledCount(), 0);

    PoolableObject* twice = pool->GetInstance();
    pool->ReleaseInstance(*twice);
    pool->ReleaseInstance(*twice);  // its timer and its user both let it go
    EXPECT_EQ(pool->PooledCount(), 1);
    // Had the second release added another entry, both of these calls would return the same object
    // and two users would share it.
    EXPECT_EQ(pool->GetInstance(), twice);
    EXPECT_NE(pool->GetInstance(), twice);

    pool->Populate(2);
    engine::Object::DestroyImmediate(&pool->GetInstance()->GetSceneObject());  // destroyed from outside
    EXPECT_NE(pool->GetInstance(), nullptr);
}

TEST_F(ScenePoolsTest, InstancesReleaseThemselvesOnPhysicsTimeAndATemplateKeepsItsOwnDelay) {
    Spark* plain = MakeTemplate("plain");
    Spark* timed = MakeTemplate("timed");
    // The delay is put on the template itself, so its copies carry 3 seconds, while the plain
    // template has no such component.
    timed->GetSceneObject().AddComponent<PoolableObject>()->SetAutoReleaseDelay(3.0f);
    Spark* forever = ScenePools::GetObject(*plain);  // made with an infinite delay
    Spark* short_ = ScenePools::GetObject(*timed);
    Ref<Spark> foreverRef(forever), shortRef(short_);
    engine::Time::SetFixedDeltaTime(0.02f);
    Simulate(2.9f);
    EXPECT_TRUE(short_->GetSceneObject().ActiveSelf());
    engine::Time::SetTimeScale(0);
    // A hundred frames at time scale 0 must add nothing to the 2.9 seconds already aged; the 0.2
    // that follow bring it to 3.1, past the delay of 3.
    Step(100);
    EXPECT_TRUE(short_->GetSceneObject().ActiveSelf());  // paused: nothing ages
    engine::Time::SetTimeScale(1);
    Simulate(0.2f);
    EXPECT_FALSE(short_->GetSceneObject().ActiveSelf());
    EXPECT_EQ(ScenePools::GetPool(*timed)->PooledCount(), 1);
    Simulate(30);
    EXPECT_TRUE(forever->GetSceneObject().ActiveSelf());

    PoolableObject* again = short_->GetSceneObject().GetComponent<PoolableObject>();
    again->Init<Spark>(*ScenePools::GetPool(*timed));
    EXPECT_TRUE(log.Contains("You are attempting to initialize a poolable object, but it's already initialized!!"));
}

TEST_F(ScenePoolsTest, PoolsGoWithTheirSceneAndOutstandingInstancesStillGo) {
    engine::Scene& level = runtime->CreateScene("level");
    runtime->SetActiveScene(level);
    Spark* tmpl = MakeTemplate();
    Spark* out = ScenePools::GetObject(*tmpl);
    SceneObject* elsewhere = SceneObject::Create("elsewhere", *runtime->FindScene("Main"));
    // Moving the instance under an object in Main lets it outlive the level, while its pool goes
    // with the level.
    out->GetTransform().SetParent(&elsewhere->GetTransform());
    int destroyed = 0;
    engine::EventToken token = ScenePools::ScenePoolHandlerDestroyed().Add([&] { ++destroyed; });
    runtime->UnloadScene(level);
    Step();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(ScenePools::ContainsPool(*tmpl));
    // Its pool is gone, so releasing it destroys it.
    out->GetSceneObject().GetComponent<PoolableObject>()->ReleaseObject();
    // The reference is taken between the release and the next frame, since the object is still
    // there to refer to and is destroyed by the end of that frame.
    Ref<Spark> ref(out);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_NE(ScenePools::GetObject(*tmpl), nullptr);
    EXPECT_EQ(ScenePools::PoolHandler()->GetSceneObject().GetScene()->Name(), "Main");
    // The handler captures a local counter by reference, so it must be removed before the test
    // returns.
    ScenePools::ScenePoolHandlerDestroyed().Remove(token);
}

// The scene loader closes the old scene and opens the next in one step; an object taken then must
// come live from the open scene's pool, not asleep from the closing scene's, which is destroyed.
TEST_F(ScenePoolsTest, AnObjectTakenRightAfterASceneSwitchIsLiveAndFromTheNextScenesPool) {
    Spark* tmpl = MakeTemplate();
    ObjectPoolOf<Spark>* old = ScenePools::CreatePool(*tmpl, 3, 16, "Effects", 1.0f);
    ASSERT_EQ(old->PooledCount(), 3);
    runtime->UnloadScene(*runtime->FindScene("Main"));
    engine::Scene& next = runtime->CreateScene("Next");

    // No frame runs between the unload and this call, so the three sleeping copies of the old pool
    // are the tempting wrong answer.
    Spark* taken = ScenePools::GetObject(*tmpl);
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(taken->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(taken->GetSceneObject().GetScene(), &next);
    EXPECT_NE(ScenePools::GetPool(*tmpl), old);
    EXPECT_EQ(ScenePools::PoolHandler()->GetSceneObject().GetScene(), &next);
    Ref<Spark> ref(taken);
    // Two frames give the old scene time to finish closing; an instance that belonged to it would
    // be gone by then and the reference would be empty.
    Step(2);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(taken->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(taken->heat, 7);
}

CAMPER_DEFINE_FIELDS(Spark)
