/*
 * Drives the physics engine through its public calls and checks the numbers that come out: body
 * motion, contact and trigger callbacks, layer filtering, transform syncing, and ray, cast and
 * overlap queries. The fixture builds small scenes from boxes and bodies, advances them in 0.02 s
 * frames, and collects callback lines from listening objects in one shared recorder. Moving bodies
 * need steps before their results can be read, while queries are often made right after a
 * transform is changed, with no step between. Expected values are mostly worked out by hand from
 * unit cubes, 9.81 gravity and the step length, so changing a helper's default size or position
 * shifts many of them.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/CapsuleCollider.h"
#include "engine/Physics/Collision.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/PhysicsMaterial.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Physics/SphereCollider.h"
#include "engine/Physics/TerrainCollider.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using testing_support::EngineTest;
using testing_support::EventRecorder;

namespace {

// Records the physics callbacks of its object as "CollisionEnter(self,other)" lines, and can run a
// test's code in them.
class ContactLog : public Behaviour {
public:
    // Not owned. Listen() points it at the fixture's recorder; while it is null the callbacks
    // still count and run their hooks but write no lines.
    EventRecorder* recorder = nullptr;
    // Copies, so a test can look at a contact after the callback has returned and the world has
    // moved on.
    std::vector<Collision> enters;
    // Stays repeat for as long as a pair lasts, so they are counted instead of recorded; otherwise
    // they would swamp the exact line lists the tests compare.
    int collisionStays = 0;
    int triggerStays = 0;
    std::function<void(ContactLog&, const Collision&)> onCollisionEnter;
    std::function<void(ContactLog&, Collider&)> onTriggerEnter;

protected:
    void OnCollisionEnter(const Collision& c) override {
        // The line and the copy are taken before the hook runs, so a hook that destroys this
        // object cannot lose the event.
        Line("CollisionEnter", c.collider->Name());
        enters.push_back(c);
        if (onCollisionEnter) onCollisionEnter(*this, c);
    }
    void OnCollisionStay(const Collision&) override { ++collisionStays; }
    void OnCollisionExit(const Collision& c) override { Line("CollisionExit", c.collider->Name()); }
    void OnTriggerEnter(Collider& other) override {
        Line("TriggerEnter", other.Name());
        if (onTriggerEnter) onTriggerEnter(*this, other);
    }
    void OnTriggerStay(Collider&) override { ++triggerStays; }
    void OnTriggerExit(Collider& other) override { Line("TriggerExit", other.Name()); }

private:
    void Line(const char* what, const std::string& other) {
        if (recorder) recorder->Record(what, Name(), other);
    }
};

// A small world: helpers make static boxes and bodies; one frame is one fixed step.
class PhysicsWorldTest : public EngineTest {
protected:
    static constexpr float STEP = 0.02f;

    // Layer and position are set before the collider is added, so the component starts out in its
    // final place. The position is in world space even with a parent: the trigger test puts a hull
    // at y = 8 under a crate that is itself at y = 8.
    template <class C = BoxCollider>
    C* Create(const std::string& name, const Vector3& position, int layer = 0, Transform* parent = nullptr) {
        SceneObject* object = SceneObject::Create(name, parent);
        object->SetLayer(layer);
        object->GetTransform().SetPosition(position);
        return object->AddComponent<C>();
    }
    BoxCollider* CreateBox(const std::string& name, const Vector3& position, const Vector3& size = Vector3(1),
                           int layer = 0) {
        BoxCollider* box = Create(name, position, layer);
        box->SetSize(size);
        return box;
    }
    // One metre thick and centred at y = -0.5, so its top lies at y = 0 and a unit crate rests
    // with its centre at 0.5.
    BoxCollider* CreateFloor(int layer = 0) {
        return CreateBox("Floor", Vector3(0, -0.5f, 0), Vector3(50, 1, 50), layer);
    }
    // The box is added before the body. Only the body is returned; a test that needs the collider
    // fetches it from the body's scene object.
    Rigidbody* CreateBody(const std::string& name, const Vector3& position, float mass = 1.0f,
                          int layer = 0) {
        BoxCollider* box = CreateBox(name, position, Vector3(1), layer);
        auto* body = box->GetSceneObject().AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }
    // All logs write to the same recorder, so the lines of different objects appear in the order
    // in which the callbacks ran.
    ContactLog* Listen(Component& on) {
        auto* log = on.GetSceneObject().AddComponent<ContactLog>();
        log->recorder = &seen;
        return log;
    }
    void Steps(int count) { Step(count, STEP); }

    EventRecorder seen;
};

}  // namespace

// ---------------------------------------------------------------- bodies

TEST_F(PhysicsWorldTest, ForceModesChangeVelocityAsDocumentedAfterOneStep) {
    // Force and Acceleration are spread over the step, Impulse and VelocityChange are not; Force
    // and Impulse divide by mass. That gives 0.1, 0.2, 5 and 10 m/s.
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one 0.02 s step for 10 units on 2 kg
    } cases[] = {{ForceMode::Force, 10.0f / 2 * STEP},
                 {ForceMode::Acceleration, 10.0f * STEP},
                 {ForceMode::Impulse, 10.0f / 2},
                 {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* body = CreateBody("Crate", Vector3(0, 10, 0), 2.0f);
        body->SetUseGravity(false);
        body->AddForce(Vector3(10, 0, 0), c.mode);
        Steps(1);
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-4f);
        // The step updates velocity first and then moves by the new velocity, so 0.1 m/s already
        // gives 0.002 m after one step.
        EXPECT_NEAR(body->GetTransform().Position().x, c.expected * STEP, 1e-4f);
        // Removed at once, so the next case's crate does not start inside this one.
        Object::DestroyImmediate(&body->GetSceneObject());
    }
}

TEST_F(PhysicsWorldTest, TorqueAndForceAtAPointTurnTheBody) {
    Rigidbody* body = CreateBody("Crate", Vector3(0, 10, 0), 2.0f);
    body->SetUseGravity(false);
    // VelocityChange ignores the inertia and shows in the angular velocity immediately, without a
    // step.
    body->AddTorque(Vector3(0, 3, 0), ForceMode::VelocityChange);
    EXPECT_NEAR(body->AngularVelocity().y, 3.0f, 1e-5f);
    // Clears the first spin so that the sign check below measures the off-centre push alone.
    body->SetAngularVelocity(Vector3(0.0f));
    // The point is 1 m to the side of the centre. An impulse of 1 on 2 kg still gives the full 0.5
    // m/s of linear speed; the spin comes on top of it.
    body->AddForceAtPosition(Vector3(0, 0, 1), Vector3(1, 10, 0), ForceMode::Impulse);
    EXPECT_NEAR(body->Velocity().z, 0.5f, 1e-5f);
    // Pushing +Z at +X spins the body about -Y.
    EXPECT_LT(body->AngularVelocity().y, -0.1f);
    // A value above the limit is clamped to the limit, not rejected.
    body->SetAngularVelocity(Vector3(0, 100, 0));
    EXPECT_NEAR(glm::length(body->AngularVelocity()), body->MaxAngularVelocity(), 1e-4f);
}

TEST_F(PhysicsWorldTest, ABodyFallsLandsAndReportsTheCollisionToBothSides) {
    BoxCollider* floor = CreateFloor();
    Rigidbody* body = CreateBody("Crate", Vector3(0, 3, 0), 4.0f);
    ContactLog* crate = Listen(*body);
    ContactLog* ground = Listen(*floor);
    // Two seconds. The 2.5 m fall takes about 0.71 s, or 36 steps, which leaves some 64 steps of
    // resting contact for the stay count checked below.
    Steps(100);
    EXPECT_NEAR(body->GetTransform().Position().y, 0.5f, 0.01f);
    EXPECT_THAT(seen.Lines(),
                UnorderedElementsAre("CollisionEnter(Crate,Floor)", "CollisionEnter(Floor,Crate)"));
    ASSERT_EQ(crate->enters.size(), 1u);
    const Collision& hit = crate->enters[0];
    EXPECT_EQ(hit.collider, floor);
    // The floor has a collider but no body, so the crate's record has a null rigidbody; the
    // floor's record names the crate's body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &floor->GetTransform());
    ASSERT_GT(hit.ContactCount(), 0);
    // Normals point towards the object that receives the callback: up for the crate, down for the
    // floor.
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.contacts[0].thisCollider, body->GetSceneObject().GetComponent<BoxCollider>());
    // Dropped 2.5 m: about 7 m/s on impact, with the floor coming up at it.
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.5f), 0.5f);
    EXPECT_GT(hit.impulse.y, 0.0f);
    EXPECT_EQ(ground->enters[0].rigidbody, body);
    EXPECT_LT(ground->enters[0].contacts[0].normal.y, -0.999f);
    EXPECT_GT(crate->collisionStays, 50);

    // The crate needs a while at rest before it falls asleep; the part after this relies on it
    // being asleep.
    Simulate(3.0f, STEP);
    EXPECT_TRUE(body->IsSleeping());
    seen.Clear();
    // Teleporting a sleeping body must wake it, and the pair it leaves behind has to end in the
    // very next step.
    body->SetPosition(Vector3(0, 5, 0));
    Steps(1);
    EXPECT_THAT(seen.Lines(),
                UnorderedElementsAre("CollisionExit(Crate,Floor)", "CollisionExit(Floor,Crate)"));
    EXPECT_FALSE(body->IsSleeping());
}

TEST_F(PhysicsWorldTest, TriggersReportEnterStayAndExitToTheColliderAndItsBodyWithoutSlowingIt) {
    // The zone spans y = 4 to 6. The hull's lower face starts at 7.5 and its upper face at 8.5, so
    // it enters after falling 1.5 m and is out again after 4.5 m.
    BoxCollider* zone = CreateBox("Zone", Vector3(0, 5, 0), Vector3(4, 2, 4));
    zone->SetIsTrigger(true);
    ContactLog* zoneLog = Listen(*zone);
    SceneObject* crate = SceneObject::Create("Crate");
    crate->GetTransform().SetPosition(Vector3(0, 8, 0));
    auto* body = crate->AddComponent<Rigidbody>();
    // The collider sits on a child while the body is on the parent, so the crate and the hull both
    // count as receivers of the same pair.
    BoxCollider* hull = Create("Hull", Vector3(0, 8, 0), 0, &crate->GetTransform());
    EXPECT_EQ(hull->AttachedRigidbody(), body);
    Listen(*body);
    Listen(*hull);
    Steps(60);
    // There is no floor here: 60 steps of free fall give about -11.8 m/s, and contact with the
    // zone must not take any of that away.
    EXPECT_NEAR(body->Velocity().y, -9.81f * 60 * STEP, 0.05f);
    // The zone hears of the pair once, under the collider's name and not the body's, while the
    // crate and the hull each get their own call.
    EXPECT_THAT(seen.Lines(), UnorderedElementsAre("TriggerEnter(Zone,Hull)", "TriggerEnter(Crate,Zone)",
                                                   "TriggerEnter(Hull,Zone)", "TriggerExit(Zone,Hull)",
                                                   "TriggerExit(Crate,Zone)", "TriggerExit(Hull,Zone)"));
    EXPECT_GT(zoneLog->triggerStays, 5);
}

TEST_F(PhysicsWorldTest, DisablingOrDestroyingInsideACallbackIsSafeAndEndsThePair) {
    BoxCollider* floor = CreateFloor();
    Listen(*floor);
    BoxCollider* zone = CreateBox("Zone", Vector3(0, 2, 0), Vector3(4, 1, 4));
    zone->SetIsTrigger(true);
    ContactLog* zoneLog = Listen(*zone);
    Rigidbody* body = CreateBody("Crate", Vector3(0, 4, 0));
    ContactLog* crateLog = Listen(*body);
    // The zone switches itself off as the crate arrives; the crate destroys itself on landing. The
    // zone and the floor were made first, so they hear of each pair first.
    zoneLog->onTriggerEnter = [zone](ContactLog&, Collider&) { zone->SetEnabled(false); };
    // Destroy does not take the object away on the spot, so the callback can finish on a live
    // object.
    crateLog->onCollisionEnter = [](ContactLog& self, const Collision&) {
        Object::Destroy(&self.GetSceneObject());
    };
    Steps(120);
    // The order is part of the check. The zone is off before the crate's turn, so the crate gets
    // no TriggerEnter, yet both sides hear the exit. After landing, the floor still gets its
    // CollisionExit, while the destroyed crate gets none.
    EXPECT_THAT(seen.Lines(), ElementsAre("TriggerEnter(Zone,Crate)", "TriggerExit(Zone,Crate)",
                                          "TriggerExit(Crate,Zone)", "CollisionEnter(Floor,Crate)",
                                          "CollisionEnter(Crate,Floor)", "CollisionExit(Floor,Crate)"));
    EXPECT_EQ(zoneLog->triggerStays, 0);
}

TEST_F(PhysicsWorldTest, TheLayerMatrixAndExcludeMasksDecideWhatTouches) {
    // The crate is on layer 8 and the floor on layer 9. A mask has one bit per layer, so 1 << 8
    // shuts the crate out and 1 << 3 has no effect on it.
    struct Case {
        const char* name;
        bool ignorePair;
        uint32_t floorExcludes;
        bool lands;
    } cases[] = {{"both allowed", false, 0, true},
                 {"matrix ignores 8 and 9", true, 0, false},
                 {"floor excludes layer 8", false, 1u << 8, false},
                 {"floor excludes another layer", false, 1u << 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in both directions on each pass, because the matrix keeps the value of the previous
        // case. Reading it back with the layers swapped shows that the pair has no order.
        Physics::IgnoreLayerCollision(8, 9, c.ignorePair);
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), c.ignorePair);
        BoxCollider* floor = CreateFloor(9);
        floor->SetExcludeLayers(c.floorExcludes);
        Rigidbody* body = CreateBody("Crate", Vector3(0, 1, 0), 1.0f, 8);
        // In one second a crate that lands has dropped 0.5 m and rests at y = 0.5; one that passes
        // through has fallen almost 5 m, so 0.4 separates the two clearly.
        Steps(50);
        EXPECT_EQ(body->GetTransform().Position().y > 0.4f, c.lands);
        // Queries still find what makes no contacts.
        EXPECT_TRUE(Physics::Raycast(Ray(Vector3(5, 5, 5), Vector3(0, -1, 0)), 10, 1u << 9));
        Object::DestroyImmediate(&floor->GetSceneObject());
        Object::DestroyImmediate(&body->GetSceneObject());
    }
    // Valid layers run from 0 to 31.
    EXPECT_THROW(Physics::IgnoreLayerCollision(32, 0), std::out_of_range);
}

TEST_F(PhysicsWorldTest, FastSmallBodiesStopAtThinWalls) {
    CreateBox("Wall", Vector3(0, 0, 5), Vector3(4, 4, 0.05f));
    Rigidbody* pellet = CreateBody("Pellet", Vector3(0, 0, 0));
    pellet->GetSceneObject().GetComponent<BoxCollider>()->SetSize(Vector3(0.1f));
    pellet->SetUseGravity(false);
    // 3 m per step against a wall 5 cm thick: checked only at the step ends, the pellet would go
    // from z = 3 to z = 6 without ever touching it. Unstopped, it would be at z = 30 after ten
    // steps.
    pellet->SetVelocity(Vector3(0, 0, 150));
    Steps(10);
    EXPECT_LT(pellet->GetTransform().Position().z, 5.0f);
}

TEST_F(PhysicsWorldTest, KinematicBodiesIgnoreGravityAndPushWhatTheyMoveInto) {
    CreateFloor();
    Rigidbody* crate = CreateBody("Crate", Vector3(0, 0.5f, 0));
    Rigidbody* paddle = CreateBody("Paddle", Vector3(-2, 0.5f, 0));
    paddle->SetIsKinematic(true);
    Steps(10);
    // A new target before each step, 0.04 m further on, moves the paddle at 2 m/s from x = -2 to
    // 0. Computing it from the start position avoids adding up rounding errors.
    for (int i = 1; i <= 50; ++i) {
        paddle->MovePosition(Vector3(-2 + 0.04f * static_cast<float>(i), 0.5f, 0));
        Steps(1);
    }
    EXPECT_NEAR(paddle->GetTransform().Position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(paddle->GetTransform().Position().x, 0.0f, 1e-4f);
    // The paddle's front face ends at x = 0.5, so the crate's centre must be pushed to about 1.0;
    // 0.9 leaves some slack.
    EXPECT_GT(crate->GetTransform().Position().x, 0.9f);
}

TEST_F(PhysicsWorldTest, ConstraintsFreezeTheirAxes) {
    Rigidbody* body = CreateBody("Crate", Vector3(0, 5, 0));
    // Flags combine with |. Freezing Y has to hold against gravity, which stays on in this test.
    body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    body->AddForce(Vector3(1, 0, 0), ForceMode::VelocityChange);
    body->AddTorque(Vector3(0, 5, 0), ForceMode::VelocityChange);
    Steps(25);
    EXPECT_NEAR(body->GetTransform().Position().y, 5.0f, 1e-5f);
    // 1 m/s for 25 steps of 0.02 s makes 0.5 m, so the axis left free is not slowed.
    EXPECT_NEAR(body->GetTransform().Position().x, 0.5f, 1e-3f);
    EXPECT_EQ(body->AngularVelocity(), Vector3(0.0f));
}

TEST_F(PhysicsWorldTest, ExplosionsPushOutwardWithDistanceAndNotBeyondTheirRadius) {
    Rigidbody* near = CreateBody("Near", Vector3(2, 0, 0));
    Rigidbody* far = CreateBody("Far", Vector3(6, 0, 0));
    for (Rigidbody* b : {near, far}) {
        b->SetUseGravity(false);
        b->AddExplosionForce(10, Vector3(0, 0, 0), 5, 0, ForceMode::VelocityChange);
    }
    // The push falls off linearly with the distance to the body's centre: at 2 m of a 5 m radius,
    // 10 * (1 - 0.4) = 6 m/s. Measured to the box's near face at 1.5 m it would be 7.
    EXPECT_NEAR(near->Velocity().x, 10 * (1 - 2.0f / 5), 1e-4f);
    // At 6 m the body is outside the radius and gets exactly nothing.
    EXPECT_EQ(far->Velocity(), Vector3(0.0f));
    // Reset, because a second explosion adds to the velocity already there.
    near->SetVelocity(Vector3(0.0f));
    // The 2 is the upward shift; with 0, as above, a body level with the centre is pushed sideways
    // only.
    near->AddExplosionForce(10, Vector3(0, 0, 0), 5, 2, ForceMode::VelocityChange);
    EXPECT_GT(near->Velocity().y, 0.0f);
}

TEST_F(PhysicsWorldTest, BouncinessFollowsTheCombineRules) {
    // When the two materials disagree, one rule wins: Minimum over Average, Multiply over Minimum,
    // Maximum over Multiply. With 0.2 and 0.6 these give 0.2, 0.12 and 0.6.
    struct Rule {
        float a;
        PhysicsMaterialCombine ruleA;
        float b;
        PhysicsMaterialCombine ruleB;
        float expected;
    } rules[] = {{0.2f, PhysicsMaterialCombine::Average, 0.6f, PhysicsMaterialCombine::Average, 0.4f},
                 {0.2f, PhysicsMaterialCombine::Minimum, 0.6f, PhysicsMaterialCombine::Average, 0.2f},
                 {0.2f, PhysicsMaterialCombine::Minimum, 0.6f, PhysicsMaterialCombine::Multiply, 0.12f},
                 {0.2f, PhysicsMaterialCombine::Maximum, 0.6f, PhysicsMaterialCombine::Multiply, 0.6f}};
    for (const Rule& r : rules)
        EXPECT_NEAR(PhysicsMaterial::Combine(r.a, r.ruleA, r.b, r.ruleB), r.expected, 1e-6f);

    CreateFloor();
    // This local owns the asset until the test ends; the collider is handed a plain pointer to it.
    auto bouncy = DataAsset::CreateInstance<PhysicsMaterial>();
    bouncy->SetBounciness(1.0f);
    // Maximum outranks the other rules, so the ball's 1.0 decides the bounce whatever the floor
    // brings.
    bouncy->SetBounceCombine(PhysicsMaterialCombine::Maximum);
    Rigidbody* ball = CreateBody("Ball", Vector3(0, 3, 0));
    Rigidbody* stone = CreateBody("Stone", Vector3(5, 3, 0));
    ball->GetSceneObject().GetComponent<BoxCollider>()->SetMaterial(bouncy.get());
    float highest = 0.0f;
    for (int i = 0; i < 70; ++i) {
        Steps(1);
        // The ball lands at about step 36. Heights count only from well after that, or the
        // starting height of 3 would pass the check without any bounce. A full rebound peaks near
        // step 71, just after the loop ends.
        if (i > 45) highest = std::max(highest, ball->GetTransform().Position().y);
    }
    EXPECT_GT(highest, 1.5f);
    // The stone has no material set and stands 5 m away from the ball, so it shows that the bounce
    // comes from the material and not from the floor.
    EXPECT_NEAR(stone->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsWorldTest, SleepWakeAndATimeScaleOfZeroHoldBodiesStill) {
    Rigidbody* body = CreateBody("Crate", Vector3(0, 5, 0));
    // Put to sleep in mid-air: with nothing to wake it, gravity does not move it at all, hence the
    // exact comparison.
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    Steps(10);
    EXPECT_EQ(body->GetTransform().Position(), Vector3(0, 5, 0));
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    // The body is awake by now, so it is the stopped time that holds it still and not sleep.
    Time::SetTimeScale(0);
    Steps(10);
    EXPECT_EQ(body->GetTransform().Position(), Vector3(0, 5, 0));
    Time::SetTimeScale(1);
    Steps(10);
    EXPECT_LT(body->GetTransform().Position().y, 5.0f);
}

TEST_F(PhysicsWorldTest, InterpolatedBodiesShowThePoseBetweenTheirLastTwoSteps) {
    Rigidbody* plain = CreateBody("Plain", Vector3(0, 10, 0));
    Rigidbody* smooth = CreateBody("Smooth", Vector3(3, 10, 0));
    smooth->SetInterpolation(RigidbodyInterpolation::Interpolate);
    Step(1, 0.02f);
    // Position() on the body is the simulated pose. The transform may show another one when
    // interpolation is on.
    const float first = plain->Position().y;
    Step(1, 0.03f);  // one step, half a step left over
    const float second = plain->Position().y;
    // Without interpolation the transform stands exactly at the last step.
    EXPECT_EQ(plain->GetTransform().Position().y, second);
    EXPECT_NEAR(smooth->Position().y, second, 1e-6f);
    // Shown one step behind: with 0.01 s left of a 0.02 s step, it lies halfway from the previous
    // pose to the newest.
    EXPECT_NEAR(smooth->GetTransform().Position().y, first + (second - first) * 0.5f, 1e-5f);
    Step(1, 0.005f);  // no step
    // The remainder grows to 0.015 s, three quarters of a step, so the shown pose moves on
    // although nothing was simulated.
    EXPECT_NEAR(smooth->GetTransform().Position().y, first + (second - first) * 0.75f, 1e-5f);
    // The shown pose is not taken for a move by code.
    Step(1, 0.01f);
    // 0.015 + 0.01 s passes the next step. The body goes on falling from its simulated pose, not
    // from the higher one that was shown.
    EXPECT_LT(smooth->Position().y, second);
}

TEST_F(PhysicsWorldTest, TransformsMovedByCodeMoveCollidersAndBodies) {
    BoxCollider* box = CreateBox("Box", Vector3(0, 0, 5));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0), Vector3(0, 0, 1)), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // No step runs between a move and a query in this part; the query itself has to see the new
    // pose.
    box->GetTransform().SetPosition(Vector3(0, 0, 8));
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0), Vector3(0, 0, 1)), hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    // Scaling by 3 puts the near face 1.5 m before the centre: 8 - 1.5 = 6.5.
    box->GetTransform().SetLocalScale(Vector3(3));
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0), Vector3(0, 0, 1)), hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    EXPECT_EQ(box->Bounds().Size(), Vector3(3));

    // Moves of a plain parent reach the collider below it, also a second move before any query; a
    // transform without colliders moving changes nothing the queries see.
    SceneObject* cart = SceneObject::Create("Cart");
    SceneObject* camera = SceneObject::Create("Camera");
    auto* load = SceneObject::Create("Load", &cart->GetTransform())->AddComponent<BoxCollider>();
    load->GetTransform().SetLocalPosition(Vector3(0, 10, 5));
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0, 10, 0), Vector3(0, 0, 1)), hit));
    EXPECT_EQ(hit.collider, load);
    cart->GetTransform().SetPosition(Vector3(0, 0, 1));
    cart->GetTransform().SetPosition(Vector3(0, 0, 2));
    camera->GetTransform().SetPosition(Vector3(4, 4, 4));
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0, 10, 0), Vector3(0, 0, 1)), hit));
    // The cart's last position counts, not the sum of both moves: the load is at z = 2 + 5 = 7 and
    // its near face at 6.5.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);

    Rigidbody* body = CreateBody("Crate", Vector3(0, 5, 0));
    // The step must start from the pose set on the transform and not write the body's old pose
    // back over it.
    body->GetTransform().SetPosition(Vector3(10, 5, 0));
    Steps(1);
    EXPECT_NEAR(body->Position().x, 10.0f, 1e-5f);
}

TEST_F(PhysicsWorldTest, CollidersFollowMovesFromAboveWhileAwayAndAfterBeingRead) {
    // Two plain levels above the collider: every move of the top reaches it, two before one query too.
    SceneObject* top = SceneObject::Create("Top");
    SceneObject* middle = SceneObject::Create("Middle", &top->GetTransform());
    BoxCollider* box = Create("Box", Vector3(0, 0, 5), 0, &middle->GetTransform());
    RaycastHit hit;
    // Distance to the first hit along +Z, or -1 for a miss, which no real hit can return.
    auto distance = [&] {
        return Physics::Raycast(Ray(Vector3(0), Vector3(0, 0, 1)), hit) ? hit.distance : -1.0f;
    };
    EXPECT_NEAR(distance(), 4.5f, 1e-4f);
    top->GetTransform().SetPosition(Vector3(0, 0, 1));
    top->GetTransform().SetPosition(Vector3(0, 0, 2));
    EXPECT_NEAR(distance(), 6.5f, 1e-4f);
    // Read by game code between the move and the query, and scaled from above.
    box->GetTransform().Position();
    top->GetTransform().SetLocalScale(Vector3(2));
    // The top is at z = 2 with scale 2, so the box is at 2 + 2 * 5 = 12 with a half size of 1, and
    // its face is at 11.
    EXPECT_NEAR(distance(), 11.0f, 1e-4f);
    EXPECT_EQ(box->Bounds().Size(), Vector3(2));

    // Moved, and its parent moved, while inactive: back where it is now once active again.
    box->GetSceneObject().SetActive(false);
    // Changes made while inactive are not seen by queries, but must not be lost either.
    box->GetTransform().SetLocalPosition(Vector3(0, 0, 2));
    EXPECT_EQ(distance(), -1.0f);
    top->GetTransform().SetPosition(Vector3(0, 0, 1));
    EXPECT_EQ(distance(), -1.0f);
    box->GetSceneObject().SetActive(true);
    // Both moves count now: 1 + 2 * 2 = 5 for the centre, less the half size of 1.
    EXPECT_NEAR(distance(), 4.0f, 1e-4f);

    // Put under a kinematic body, it moves with the body's own transform.
    Rigidbody* carrier = CreateBody("Carrier", Vector3(0, 20, 0));
    carrier->SetIsKinematic(true);
    // With true the box keeps its world pose, centre z = 5 and size 2. The carrier's later move of
    // 3 m puts its face at 7.
    box->GetTransform().SetParent(&carrier->GetTransform(), true);
    Steps(1);
    carrier->GetTransform().SetPosition(Vector3(0, 20, 3));
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0), Vector3(0, 0, 1)), hit));
    // The hit names the body that the collider now belongs to, although the ray passes 20 m below
    // the carrier's own box.
    EXPECT_EQ(hit.rigidbody, carrier);
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, CollidersOfAnotherObjectJoinABodyAndLeaveItWhenTheBodyGoes) {
    SceneObject* cart = SceneObject::Create("Cart");
    BoxCollider* wheel = Create("Wheel", Vector3(1, 0, 0), 0, &cart->GetTransform());
    EXPECT_EQ(wheel->AttachedRigidbody(), nullptr);
    auto* body = cart->AddComponent<Rigidbody>();
    // Adding a body adopts the colliders already below it, without waiting for a step.
    EXPECT_EQ(wheel->AttachedRigidbody(), body);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(1, 5, 0), Vector3(0, -1, 0)), hit));
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(hit.collider, wheel);

    // Disabling the body counts as its going: the wheel is still found by rays, but as a static
    // collider that gravity does not move.
    body->SetEnabled(false);
    EXPECT_EQ(wheel->AttachedRigidbody(), nullptr);
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(1, 5, 0), Vector3(0, -1, 0)), hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    Steps(10);
    EXPECT_EQ(wheel->GetTransform().Position(), Vector3(1, 0, 0));
    body->SetEnabled(true);
    Steps(10);
    // Enabling it takes the wheel back; ten steps of falling come to about 0.2 m.
    EXPECT_LT(wheel->GetTransform().Position().y, -0.1f);

    // Moved under the cart, a static collider joins it; moved out again, it is static once more.
    BoxCollider* crate = CreateBox("Crate", Vector3(20, 0, 0));
    // With false the local position is kept, so the crate lands 20 m to the side of the cart.
    // Joining and leaving through a change of parent are checked after one step.
    crate->GetTransform().SetParent(&cart->GetTransform(), false);
    Steps(1);
    EXPECT_EQ(crate->AttachedRigidbody(), body);
    crate->GetTransform().SetParent(nullptr, false);
    Steps(1);
    EXPECT_EQ(crate->AttachedRigidbody(), nullptr);
}

TEST_F(PhysicsWorldTest, BodiesAndCollidersComeFromTemplates) {
    // The resources are written before the template is loaded, and the box finds its material
    // through the path given in the JSON.
    ContentFolder content;
    content.Resource("Physics/Rubber",
                     R"({"$type": "PhysicsMaterial", "_bounciness": 0.8, "_friction": 1.0})");
    content.Resource("Props/Crate", R"({"$type": "Template", "root": {"name": "Crate", "components": [
        {"$type": "Rigidbody", "_mass": 3, "_drag": 0.5},
        {"$type": "BoxCollider", "_size": [1, 2, 1], "_material": "Physics/Rubber"}]}})");
    CreateFloor();
    // Quaternion takes w first, so (1, 0, 0, 0) means no rotation.
    SceneObject* crate =
        Instantiate(*Resources::Load<Template>("Props/Crate"), Vector3(0, 4, 0), Quaternion(1, 0, 0, 0));
    auto* body = crate->GetComponent<Rigidbody>();
    auto* box = crate->GetComponent<BoxCollider>();
    EXPECT_EQ(body->Mass(), 3.0f);
    EXPECT_EQ(box->AttachedRigidbody(), body);
    ASSERT_NE(box->Material(), nullptr);
    EXPECT_EQ(box->Material()->Bounciness(), 0.8f);
    // Four seconds, to give the bounces time to die down. The box is 2 m tall, so it comes to rest
    // at y = 1.
    Steps(200);
    EXPECT_NEAR(crate->GetTransform().Position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsWorldTest, EachRuntimeHasItsOwnWorldWithDefaults) {
    Physics::SetGravity(Vector3(0, -1, 0));
    Physics::IgnoreLayerCollision(3, 4);
    CreateBox("Box", Vector3(0));
    // The old runtime must be gone before the new one is made. Assigning directly would construct
    // the second while the first was still alive.
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -9.81f, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
    // This ray would hit the box at the origin if anything of the old world were left.
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(0, 5, 0), Vector3(0, -1, 0))));
}

// The query masks in these tests follow from such numbers: 0x10200 is layers 9 and 16, 0x3000 is
// layers 12 and 13. An unknown name gives -1, and a number out of range gives an empty name
// instead of throwing.
TEST_F(PhysicsWorldTest, TheLayerTableNamesTheLayersTheMasksRelyOn) {
    EXPECT_EQ(Physics::LayerToName(0), "Default");
    EXPECT_EQ(Physics::NameToLayer("Interactable"), 9);
    EXPECT_EQ(Physics::NameToLayer("Hitbox"), 12);
    EXPECT_EQ(Physics::NameToLayer("Character"), 13);
    EXPECT_EQ(Physics::NameToLayer("BuildingPiece"), 16);
    EXPECT_EQ(Physics::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(Physics::LayerToName(40), "");
}

// ---------------------------------------------------------------- queries

TEST_F(PhysicsWorldTest, RaysFollowTheLayerMaskAndTheTriggerMode) {
    // The trigger is the nearest, so each mask or trigger mode that rules it out shows in which
    // box the ray reports next.
    CreateBox("Trigger16", Vector3(0, 0, 3), Vector3(1), 16)->SetIsTrigger(true);
    CreateBox("Solid9", Vector3(0, 0, 5), Vector3(1), 9);
    CreateBox("Solid16", Vector3(0, 0, 8), Vector3(1), 16);
    struct Case {
        uint32_t mask;
        QueryTriggerInteraction triggers;
        bool globalHitsTriggers;
        const char* expected;
    } cases[] = {
        {Physics::AllLayers, QueryTriggerInteraction::UseGlobal, true, "Trigger16"},
        {Physics::AllLayers, QueryTriggerInteraction::UseGlobal, false, "Solid9"},
        {Physics::AllLayers, QueryTriggerInteraction::Ignore, true, "Solid9"},
        {0x10200, QueryTriggerInteraction::Collide, false, "Trigger16"},
        {0x10000, QueryTriggerInteraction::Ignore, true, "Solid16"},
        {0x200, QueryTriggerInteraction::Collide, true, "Solid9"},
        {0x3000, QueryTriggerInteraction::Collide, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mask << " " << static_cast<int>(c.triggers));
        // Matters only to rows with UseGlobal. An explicit mode overrides it, as in the fourth
        // row, where Collide finds the trigger with the global switch off.
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        const bool any = Physics::Raycast(Ray(Vector3(0), Vector3(0, 0, 1)), hit, 100, c.mask, c.triggers);
        EXPECT_EQ(any ? hit.collider->Name() : "", c.expected);
        // The sphere lies wholly inside the trigger's box, so it can find that collider or
        // nothing.
        EXPECT_EQ(Physics::CheckSphere(Vector3(0, 0, 3), 0.2f, c.mask, c.triggers),
                  std::string(c.expected) == "Trigger16");
    }
}

TEST_F(PhysicsWorldTest, RaysReportExactHitsAndSkipWhatTheyStartIn) {
    CreateBox("Box", Vector3(0, 0, 5));
    Create<SphereCollider>("Sphere", Vector3(3, 0, 5));
    CapsuleCollider* capsule = Create<CapsuleCollider>("Capsule", Vector3(-3, 0, 5));
    // Lays the capsule along Z. It is 2 m long with a radius of 0.5, so it reaches from z = 4 to 6
    // and its top is at y = 0.5.
    capsule->GetTransform().SetEulerAngles(Vector3(90, 0, 0));
    struct Case {
        Vector3 origin, direction;
        const char* name;
        float distance;
        Vector3 normal;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, "Box", 4.5f, {0, 0, -1}},
        {{0.4f, 3, 5.2f}, {0, -1, 0}, "Box", 2.5f, {0, 1, 0}},
        {{3, 0, 0}, {0, 0, 1}, "Sphere", 4.5f, {0, 0, -1}},
        {{-3, 0, 0}, {0, 0, 1}, "Capsule", 4.0f, {0, 0, -1}},
        {{-3, 5, 5}, {0, -1, 0}, "Capsule", 4.5f, {0, 1, 0}},
        {{0, 0, 5}, {0, 0, 1}, "", 0, {}},  // starts inside the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool any = Physics::Raycast(Ray(c.origin, c.direction), hit, 20);
        ASSERT_EQ(any ? hit.collider->Name() : "", c.name);
        // After a miss there is nothing in the hit to compare.
        if (!any) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(hit.point - (c.origin + c.direction * c.distance)), 0.0f, 1e-4f);
        EXPECT_EQ(hit.transform, &hit.collider->GetTransform());
        // Primitive shapes have no triangles, which is reported as -1.
        EXPECT_EQ(hit.triangleIndex, -1);
    }
}

TEST_F(PhysicsWorldTest, AllFormsReturnEveryHitAndNonAllocFormsStopAtTheBuffer) {
    for (int i = 0; i < 5; ++i)
        CreateBox("Box" + std::to_string(i), Vector3(0, 0, 3.0f + 2.0f * static_cast<float>(i)));
    const Ray ray(Vector3(0), Vector3(0, 0, 1));
    std::vector<RaycastHit> all = Physics::RaycastAll(ray, 100);
    ASSERT_EQ(all.size(), 5u);
    // Sorted here because the test does not count on any order from RaycastAll.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(all[i].distance, 2.5f + 2.0f * static_cast<float>(i), 1e-4f);
    // The near faces are at 2.5, 4.5, 6.5 and so on, so a 5 m ray reaches two of them.
    EXPECT_EQ(Physics::RaycastAll(ray, 5.0f).size(), 2u);

    std::array<RaycastHit, 2> small;
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, small, 100), 2);
    // Which two boxes fill a short buffer is left open; they just must not be the same one twice.
    EXPECT_NE(small[0].collider, small[1].collider);
    std::array<RaycastHit, 8> large;
    // A marker in the first slot past the five hits, to show that entries beyond the returned
    // count are left untouched.
    large[5].distance = -1;
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, large, 100), 5);
    EXPECT_EQ(large[5].distance, -1);

    EXPECT_EQ(Physics::SphereCastAll(ray, 0.3f, 100).size(), 5u);
    EXPECT_EQ(Physics::SphereCastNonAlloc(ray, 0.3f, small, 100), 2);
    // The sphere spans z = 4 to 10. The boxes at 5, 7 and 9 touch it, while those at 3 and 11 end
    // at 3.5 and begin at 10.5.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 7), 3.0f).size(), 3u);
    std::array<Collider*, 2> two{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 0, 7), 3.0f, two), 2);
    // An empty buffer is allowed and yields 0.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 0, 7), 3.0f, std::span<Collider*>()), 0);
}

TEST_F(PhysicsWorldTest, ShapeCastsStopAtFirstContactAndIgnoreWhatTheyStartIn) {
    CreateBox("Wall", Vector3(0, 0, 5));
    // Surrounds the origin, so every cast below starts inside it and has to pass it over to reach
    // the wall.
    CreateBox("Start", Vector3(0, 0, 0));
    RaycastHit hit;
    const Vector3 forward(0, 0, 1);
    // Casts stop just short of contact, within a millimetre.
    ASSERT_TRUE(Physics::SphereCast(Ray(Vector3(0), forward), 0.5f, hit, 20));
    EXPECT_EQ(hit.collider->Name(), "Wall");
    // The wall's face is at 4.5 and the distance is that of the shape's centre: 4.5 less the
    // radius of 0.5. In the same way the box gives 4.25 and the capsule 4.2.
    EXPECT_NEAR(hit.distance, 4.0f, 0.0015f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.0015f);
    ASSERT_TRUE(Physics::BoxCast(Vector3(0), Vector3(0.25f), forward, hit, Quaternion(1, 0, 0, 0), 20));
    EXPECT_NEAR(hit.distance, 4.25f, 0.0015f);
    ASSERT_TRUE(Physics::CapsuleCast(Vector3(0, -0.5f, 0), Vector3(0, 0.5f, 0), 0.3f, forward, hit, 20));
    EXPECT_NEAR(hit.distance, 4.2f, 0.0015f);
    // The sphere would touch after 4 m, so a cast of 3.5 m ends before it.
    EXPECT_FALSE(Physics::SphereCast(Ray(Vector3(0), forward), 0.5f, hit, 3.5f));
    // Turned 45 degrees, the box reaches its corner out first.
    const Quaternion turned = glm::angleAxis(glm::radians(45.0f), Vector3(0, 1, 0));
    ASSERT_TRUE(Physics::BoxCast(Vector3(0), Vector3(0.25f), forward, hit, turned, 20));
    // The half diagonal is 0.25 * 1.414 = 0.354, so contact comes at about 4.146 instead of 4.25.
    EXPECT_NEAR(hit.distance, 4.5f - 0.25f * std::sqrt(2.0f), 0.0015f);
}

TEST_F(PhysicsWorldTest, OverlapsTestOrientedShapes) {
    // Spans x = 0.8 to 1.0, within reach of the long box's end but well outside its thin sides.
    CreateBox("Post", Vector3(0.9f, 0, 0), Vector3(0.2f));
    const Vector3 half(1.0f, 0.1f, 0.1f);
    EXPECT_EQ(Physics::OverlapBox(Vector3(0), half).size(), 1u);
    // A quarter turn about Y lays the long side along Z, leaving a reach of only 0.1 along X.
    const Quaternion turned = glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0));
    EXPECT_TRUE(Physics::OverlapBox(Vector3(0), half, turned).empty());
    EXPECT_TRUE(Physics::CheckBox(Vector3(0), half));
    // The slanted capsule ends at the post; the upright one reaches just 0.2 from the Y axis.
    EXPECT_EQ(Physics::OverlapCapsule(Vector3(0, -1, 0), Vector3(1.0f, 0, 0), 0.2f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapCapsule(Vector3(0, -1, 0), Vector3(0, 1, 0), 0.2f).empty());
    std::array<Collider*, 4> found{};
    EXPECT_EQ(Physics::OverlapCapsuleNonAlloc(Vector3(0, -1, 0), Vector3(1.0f, 0, 0), 0.2f, found), 1);
    EXPECT_EQ(found[0]->Name(), "Post");
}

TEST_F(PhysicsWorldTest, AColliderRaycastSeesOnlyThatCollider) {
    BoxCollider* front = CreateBox("Front", Vector3(0, 0, 3), Vector3(1), 2);
    BoxCollider* back = CreateBox("Back", Vector3(0, 0, 6), Vector3(1), 2);
    back->SetIsTrigger(true);
    RaycastHit hit;
    // The front box is in the way and the back one is a trigger, yet neither matters to a cast
    // against a single collider. Length still does: the face is at 5.5, so 5 is too short.
    ASSERT_TRUE(back->Raycast(Ray(Vector3(0), Vector3(0, 0, 1)), hit, 10));
    EXPECT_EQ(hit.collider, back);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    EXPECT_FALSE(back->Raycast(Ray(Vector3(0), Vector3(0, 0, 1)), hit, 5));
    EXPECT_FALSE(front->Raycast(Ray(Vector3(0), Vector3(0, 0, -1)), hit, 10));
}

TEST_F(PhysicsWorldTest, MeshCollidersReportTheTriangleAndHideBackFaces) {
    MeshCollider* mesh = Create<MeshCollider>("Ground", Vector3(0));
    // Two quads side by side at y = 0, wound to face up.
    mesh->SetMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {2, 0, 0}, {2, 0, 1}},
                  {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5});
    struct Case {
        // Sample points in the XZ plane, one inside each triangle. The expected number is the
        // triangle's place in the index list, counted in threes.
        Vector3 at;
        int triangle;
    } cases[] = {{{0.2f, 0, 0.2f}, 0}, {{0.8f, 0, 0.8f}, 1}, {{1.2f, 0, 0.2f}, 2}, {{1.8f, 0, 0.8f}, 3}};
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray(c.at + Vector3(0, 2, 0), Vector3(0, -1, 0)), hit));
        EXPECT_EQ(hit.collider, mesh);
        EXPECT_EQ(hit.triangleIndex, c.triangle);
        EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    }
    // From below the ray meets the back of the faces, which counts as a miss until the global
    // switch is turned on.
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(0.5f, -2, 0.5f), Vector3(0, 1, 0))));
    Physics::SetQueriesHitBackfaces(true);
    EXPECT_TRUE(Physics::Raycast(Ray(Vector3(0.5f, -2, 0.5f), Vector3(0, 1, 0))));

    // Two indices do not make a triangle; in the next call, index 1 points past the single vertex.
    EXPECT_THROW(mesh->SetMesh({{0, 0, 0}}, {0, 0}), std::invalid_argument);
    EXPECT_THROW(mesh->SetMesh({{0, 0, 0}}, {0, 0, 1}), std::invalid_argument);
    // A dropped body rests on the mesh.
    Rigidbody* crate = CreateBody("Crate", Vector3(1, 2, 0.5f));
    Steps(100);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsWorldTest, TerrainHeightsAreHitWhereTheGridPutsThem) {
    // The position is the corner of the terrain with the lowest X and Z, and its height of 1 is
    // added to the samples.
    TerrainCollider* terrain = Create<TerrainCollider>("Terrain", Vector3(10, 1, 20));
    // 4 by 8 m over three by three samples puts them 2 m apart in X and 4 m apart in Z, so the
    // ridge runs along x = 12.
    terrain->SetSize(Vector2(4, 8));
    // Three by three samples: a ridge along Z in the middle column.
    terrain->SetHeights(3, 3, {0, 2, 0, 0, 2, 0, 0, 2, 0});
    // Heights between samples are linear: x = 10.5 is a quarter of the way up to the ridge, so
    // 0.25 * 2 + 1 = 1.5.
    struct Case {
        float x, z, height;
    } cases[] = {{12, 24, 3}, {10.5f, 21, 1.5f}, {13, 27, 2}, {11, 22, 2}};
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray(Vector3(c.x, 10, c.z), Vector3(0, -1, 0)), hit));
        EXPECT_EQ(hit.collider, terrain);
        EXPECT_NEAR(hit.point.y, c.height, 1e-3f) << c.x << ", " << c.z;
        EXPECT_GE(hit.triangleIndex, 0);
    }
    // One metre outside the edge at x = 10, where there is no ground to hit.
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(9, 10, 20), Vector3(0, -1, 0))));
}
