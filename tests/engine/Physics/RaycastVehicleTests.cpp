/*
 * Drives a simulated four-wheeled van through small static worlds and checks what its springs,
 * motor, brakes, steering and ground contacts do. A test builds the ground first, then the van,
 * lets it settle, sets inputs on the wheels and advances time through Run, whose optional callback
 * acts just before each fixed step. The fixture keeps plain pointers to the current van's body,
 * vehicle and wheels, which the driving helpers and the checks share. Tests that loop over a table
 * call Fresh before each case, and must then build the world and van again before touching those
 * pointers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/PhysicsMaterial.h"
#include "engine/Physics/RaycastVehicle.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Physics/TerrainCollider.h"
#include "engine/Physics/WheelCollider.h"
#include "tests/engine/Physics/StaticBox.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Seconds per physics step, 50 steps to a simulated second. Run converts its durations with this
// value and passes it on to Step, so the two cannot drift apart.
constexpr float STEP = 0.02f;
constexpr float VAN_MASS = 2000.0f;
// The van's wheels: attachment points 0.5 m below the chassis origin, 1.6 m track, 3 m wheelbase.
constexpr float HALF_TRACK = 0.8f;
// Forward is +Z, so the front axle sits at +1.5 and the rear at -1.5 from the chassis origin.
constexpr float HALF_BASE = 1.5f;
constexpr float ATTACH_Y = -0.5f;

// A small world of static boxes and one van, stepped one fixed step per frame.
class Vehicle : public EngineTest {
public:
    // The default rotation is the identity, since the quaternion's w comes first. The centre is
    // the middle of the box, so a top surface at a given height needs a centre half the thickness
    // below it.
    BoxCollider* CreateBox(const std::string& name, const Vector3& center, const Vector3& size,
                           const Quaternion& rotation = Quaternion(1, 0, 0, 0)) {
        return physics_test::CreateStaticBox(name, center, size, rotation);
    }
    // One metre thick and centred at -0.5, so its top lies exactly at y = 0. The contact heights
    // expected in the tests rely on that.
    BoxCollider* CreateGround() { return CreateBox("Ground", Vector3(0, -0.5f, 0), Vector3(400, 1, 400)); }
    // A 60 m square height field in 5 m cells around the origin, its height at (x, z) given.
    Collider* CreateTerrain(const std::function<float(float, float)>& height) {
        // 13 samples along a side enclose 12 cells, and 60 / 12 gives the 5 m cell.
        constexpr int GRID = 13;
        constexpr float SIZE = 60.0f;
        std::vector<float> heights(GRID * GRID);
        // Rows run along z and x varies fastest within a row. Index 0 maps to -30, index 6 to 0
        // and index 12 to +30, so the callback receives world coordinates.
        for (int z = 0; z < GRID; ++z)
            for (int x = 0; x < GRID; ++x)
                heights[z * GRID + x] =
                    height(SIZE * x / (GRID - 1) - SIZE * 0.5f, SIZE * z / (GRID - 1) - SIZE * 0.5f);
        SceneObject* object = SceneObject::Create("Terrain");
        // The field starts at its corner, so the object is moved back by half the size on both
        // axes to line the samples up with the coordinates given to the callback.
        object->GetTransform().SetPosition(Vector3(-SIZE * 0.5f, 0.0f, -SIZE * 0.5f));
        auto* terrain = object->AddComponent<TerrainCollider>();
        terrain->SetSize(Vector2(SIZE, SIZE));
        terrain->SetHeights(GRID, GRID, std::move(heights));
        return terrain;
    }
    // Static triangles given as quads, corners in order around each.
    Collider* CreateMesh(const std::vector<std::array<Vector3, 4>>& quads) {
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        for (const auto& quad : quads) {
            // Taken before the corners are appended, so it is the index of this quad's first
            // corner. Quads do not share vertices: the second one starts at 4 and yields 4, 5, 6
            // and 4, 6, 7.
            const int first = static_cast<int>(vertices.size());
            vertices.insert(vertices.end(), quad.begin(), quad.end());
            for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + i);
        }
        auto* mesh = SceneObject::Create("Mesh")->AddComponent<MeshCollider>();
        mesh->SetMesh(std::move(vertices), std::move(triangles));
        return mesh;
    }

    // A 2,000 kg van: a box body, two steered front wheels and two driven rear ones. Its wheels'
    // lowest points rest near y = 0 with the origin at `at` about 1.1 m up.
    void CreateVan(const Vector3& at, const Quaternion& rotation = Quaternion(1, 0, 0, 0)) {
        SceneObject* object = SceneObject::Create("Van");
        object->GetTransform().SetPositionAndRotation(at, rotation);
        auto* box = object->AddComponent<BoxCollider>();
        // The box reaches 0.4 m below the origin, which leaves the wheel attachment points 0.1 m
        // under its floor.
        box->SetSize(Vector3(1.8f, 0.8f, 4.2f));
        body = object->AddComponent<Rigidbody>();
        body->SetMass(VAN_MASS);
        vehicle = object->AddComponent<RaycastVehicle>();
        // The order is front left, front right, rear left, rear right. Tests pick wheels by these
        // indices, for example 1 for the front right and 2 for a driven rear one.
        const Vector3 corners[4] = {{-HALF_TRACK, ATTACH_Y, HALF_BASE},
                                    {HALF_TRACK, ATTACH_Y, HALF_BASE},
                                    {-HALF_TRACK, ATTACH_Y, -HALF_BASE},
                                    {HALF_TRACK, ATTACH_Y, -HALF_BASE}};
        for (int i = 0; i < 4; ++i) {
            SceneObject* child = SceneObject::Create("Wheel" + std::to_string(i));
            child->GetTransform().SetParent(&object->GetTransform(), false);
            // Set after parenting, so the corner is measured in the chassis' own frame and the
            // wheels line up even when the van is created tilted.
            child->GetTransform().SetLocalPosition(corners[i]);
            wheels[i] = child->AddComponent<WheelCollider>();
            wheels[i]->SetRoles(i < 2, i >= 2, true);
        }
    }

    // A new runtime for the next case of a table.
    void Fresh() {
        // The old runtime is destroyed before the new one is built; assigning alone would
        // construct the second while the first still existed. The fixture's body, vehicle and
        // wheel pointers keep their old values until CreateVan runs again.
        runtime.reset();
        runtime = std::make_unique<Runtime>();
    }
    // One fixed step per frame.
    void Run(float seconds, const std::function<void()>& everyStep = {}) {
        // Rounded rather than truncated, because a quotient such as 0.1 / 0.02 may land just under
        // 5 in floating point and lose a step. Run(STEP) gives exactly one step.
        const int steps = static_cast<int>(std::lround(seconds / STEP));
        for (int i = 0; i < steps; ++i) {
            // Called before the step, so inputs take effect in that same step, while readings show
            // the state left by the previous one. The result of the last step is therefore not
            // seen by the callback, and tests check it afterwards.
            if (everyStep) everyStep();
            Step(1, STEP);
        }
    }
    // Sets the torque on all four wheels; the roles given in CreateVan decide that the rear pair
    // drives. The value stays until it is set again.
    void Motor(float torque) {
        for (WheelCollider* wheel : wheels) wheel->SetMotorTorque(torque);
    }
    void Brake(float torque) {
        for (WheelCollider* wheel : wheels) wheel->SetBrakeTorque(torque);
    }
    void Steer(float degrees) {
        for (WheelCollider* wheel : wheels) wheel->SetSteerAngle(degrees);
    }
    // Holds a forward speed as a driver would: more torque when slow, none when fast.
    void Cruise(float speed) {
        // Torque is proportional to the speed error and limited to 1500. Being 0.2 m/s slow asks
        // for 600, and 0.5 m/s or more reaches the limit. Above the wanted speed the torque turns
        // negative, down to -1500. It must be called every step to track the speed.
        Motor(std::clamp((speed - vehicle->ForwardSpeed()) * 3000.0f, -1500.0f, 1500.0f));
    }
    Vector3 Forward() const { return body->Rotation() * Vector3(0, 0, 1); }
    // Length of the whole velocity, so it also counts bouncing and sideways sliding and has no
    // sign. Tests that care about direction use ForwardSpeed instead.
    float Speed() const { return glm::length(body->Velocity()); }
    bool AllGrounded() const {
        return std::all_of(std::begin(wheels), std::end(wheels),
                           [](WheelCollider* w) { return w->IsGrounded(); });
    }

    // Filled in by CreateVan and null before it. These pointers do not own what they point to.
    Rigidbody* body = nullptr;
    RaycastVehicle* vehicle = nullptr;
    WheelCollider* wheels[4] = {};
};

TEST_F(Vehicle, RestsOnItsSpringsWithEveryWheelReportingTheGround) {
    BoxCollider* ground = CreateGround();
    // Starts a little above the resting height, so the springs have to catch the van and damp the
    // motion out within the three seconds.
    CreateVan(Vector3(0, 1.2f, 0));
    Run(3.0f);
    EXPECT_EQ(vehicle->Wheels().size(), 4u);
    EXPECT_LT(Speed(), 0.01f);
    for (WheelCollider* wheel : wheels) {
        ASSERT_TRUE(wheel->IsGrounded());
        EXPECT_EQ(wheel->Contact().collider, ground);
        EXPECT_NEAR(wheel->Contact().point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(wheel->Contact().normal.y, 1.0f, 1e-3f);
        // Strictly between the limits: the spring carries some load without being pressed against
        // its stop.
        EXPECT_GT(wheel->Compression(), 0.05f);
        EXPECT_LT(wheel->Compression(), 1.0f);
        // The model's centre sits one radius above the contact, below its attachment point.
        EXPECT_NEAR(wheel->WorldPosition().y, wheel->Radius(), 2e-3f);
        // The van stands level, so the suspension moves straight up and down and the wheel centre
        // must keep the attachment's x and z.
        const Vector3 attach = wheel->GetTransform().Position();
        EXPECT_NEAR(wheel->WorldPosition().x, attach.x, 1e-3f);
        EXPECT_NEAR(wheel->WorldPosition().z, attach.z, 1e-3f);
        EXPECT_NEAR(wheel->Rpm(), 0.0f, 1.0f);
    }
}

TEST_F(Vehicle, MotorTorqueDrivesForwardAndBackward) {
    struct Case {
        float torque;
        float sign;
    };
    for (const Case c : {Case{800.0f, 1.0f}, Case{-800.0f, -1.0f}}) {
        SCOPED_TRACE(c.torque);
        Fresh();
        CreateGround();
        CreateVan(Vector3(0, 1.1f, 0));
        // Lets the van settle first, so that the start position does not include the drop onto its
        // springs.
        Run(1.0f);
        const Vector3 start = body->Position();
        Motor(c.torque);
        Run(3.0f);
        const float travelled = glm::dot(body->Position() - start, Vector3(0, 0, 1));
        // Multiplying by the sign lets one check serve both directions: with -800 the van must
        // have travelled below -1 m.
        EXPECT_GT(travelled * c.sign, 1.0f);
        EXPECT_GT(vehicle->ForwardSpeed() * c.sign, 0.5f);
        // Both rear wheels get the same torque, so nothing should pull the van sideways.
        EXPECT_NEAR(body->Position().x, start.x, 0.05f);
        // Driven wheels roll with the ground, the way the car goes.
        EXPECT_GT(wheels[2]->Rpm() * c.sign, 10.0f);
        // Turns per minute times 2 pi / 60 gives radians per second, and times the radius gives
        // metres per second. A 0.5 m wheel at 60 rpm would roll at about 3.14 m/s. Agreement with
        // the chassis speed means the wheel is not slipping.
        const float rollSpeed = wheels[2]->Rpm() * glm::two_pi<float>() / 60.0f * wheels[2]->Radius();
        EXPECT_NEAR(rollSpeed, vehicle->ForwardSpeed(), 0.1f);
    }
}

TEST_F(Vehicle, BrakingStopsTheCarEvenWithTheThrottleHeld) {
    struct Case {
        const char* name;
        float motorWhileBraking;
    };
    for (const Case c : {Case{"throttle off", 0.0f}, Case{"throttle held", 800.0f}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        CreateGround();
        CreateVan(Vector3(0, 1.1f, 0));
        Run(1.0f);
        Run(6.0f, [&] { Cruise(8.0f); });
        // Guards the checks below: without real speed to lose, a van that hardly moved would pass
        // them.
        ASSERT_GT(vehicle->ForwardSpeed(), 6.0f);
        // Cruise left its last torque on the wheels, so it has to be replaced even in the
        // throttle-off case.
        Motor(c.motorWhileBraking);
        Brake(3000.0f);
        Run(1.0f);
        EXPECT_LT(vehicle->ForwardSpeed(), 4.0f);
        Run(4.0f);
        EXPECT_LT(Speed(), 0.05f);
    }
}

TEST_F(Vehicle, SteeringTurnsTowardsTheSteeredSide) {
    for (const float angle : {20.0f, -20.0f}) {
        SCOPED_TRACE(angle);
        Fresh();
        CreateGround();
        CreateVan(Vector3(0, 1.1f, 0));
        Run(1.0f);
        Steer(angle);
        // Speed is held by the callback while the steering angle, set once before, stays in place.
        Run(5.0f, [&] { Cruise(4.0f); });
        // Positive angles turn towards the chassis' right (+X); the rear wheels never steer.
        EXPECT_GT(Forward().x * angle, 0.3f * std::abs(angle));
        // The sign trick again: the van must end on the side the angle points to, x above 0 for 20
        // and below 0 for -20.
        EXPECT_GT(body->Position().x * angle, 0.0f);
        // The rear wheel still reports the angle it was given. Its role only keeps that angle from
        // turning the wheel, which the axle check below confirms.
        EXPECT_EQ(wheels[2]->SteerAngle(), angle);
        // The models' axles: the front ones turned by the angle, the rear ones along the chassis.
        const Vector3 right = body->Rotation() * Vector3(1, 0, 0);
        const auto degreesOff = [&](const WheelCollider* wheel) {
            const Vector3 axle = wheel->WorldRotation() * Vector3(1, 0, 0);
            // Rounding can push the dot product of two unit vectors just past 1, where acos
            // returns NaN, hence the clamp. The result has no sign, so it is compared with the
            // absolute angle.
            return glm::degrees(std::acos(std::clamp(glm::dot(axle, right), -1.0f, 1.0f)));
        };
        EXPECT_NEAR(degreesOff(wheels[2]), 0.0f, 0.5f);
        EXPECT_NEAR(degreesOff(wheels[0]), std::abs(angle), 0.5f);
        EXPECT_TRUE(AllGrounded());
    }
}

TEST_F(Vehicle, SleepingChassisWakesForMotorOrSteer) {
    struct Case {
        const char* name;
        std::function<void(Vehicle&)> input;
    };
    const Case cases[] = {{"motor", [](Vehicle& t) { t.Motor(800.0f); }},
                          {"steer", [](Vehicle& t) { t.Steer(25.0f); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        CreateGround();
        CreateVan(Vector3(0, 1.1f, 0));
        Run(1.0f);
        body->Sleep();
        // With no new input the vehicle must leave the body asleep. Otherwise the wake-up checked
        // below would prove nothing about the input.
        Run(0.5f);
        ASSERT_TRUE(body->IsSleeping());
        const Vector3 start = body->Position();
        c.input(*this);
        Run(0.1f);
        EXPECT_FALSE(body->IsSleeping());
        // Only the motor case is expected to travel; steering wakes the van but gives it no push.
        if (std::string(c.name) == "motor") {
            Run(2.0f);
            EXPECT_GT(body->Position().z - start.z, 0.3f);
        }
        // Nothing stored up while asleep bursts out: the van neither jumps nor sinks.
        EXPECT_NEAR(body->Position().y, start.y, 0.02f);
    }
}

TEST_F(Vehicle, HoldingBrakeParksOnASlopeWithoutCreepOrJitter) {
    constexpr float SLOPE = 5.0f;
    const Quaternion tilt = glm::angleAxis(glm::radians(SLOPE), Vector3(1, 0, 0));
    // A positive turn about +X leans +Y towards +Z, giving (0, cos 5°, sin 5°). The surface
    // therefore falls towards +Z, matching the height -z * tan 5° used for the terrain.
    const Vector3 slopeNormal = tilt * Vector3(0, 1, 0);
    // A plane through the origin falling towards +Z, as a box and as a height field; the van faces down it.
    for (const bool terrain : {false, true}) {
        SCOPED_TRACE(terrain ? "height field" : "box");
        Fresh();
        // The box's centre lies half its thickness under the surface along the tilted normal, so
        // its top passes through the origin just as the height field does. The same contact checks
        // then fit both.
        const Collider* ground =
            terrain ? CreateTerrain([](float, float z) { return -z * std::tan(glm::radians(SLOPE)); })
                    : CreateBox("Slope", tilt * Vector3(0, -0.5f, 0), Vector3(60, 1, 60), tilt);
        CreateVan(tilt * Vector3(0, 1.1f, 0), tilt);
        Brake(1500.0f);
        Run(4.0f);
        ASSERT_TRUE(AllGrounded());
        EXPECT_TRUE(vehicle->IsHolding());
        for (WheelCollider* wheel : wheels) {
            const WheelContact& contact = wheel->Contact();
            EXPECT_EQ(contact.collider, ground);
            // The plane passes through the origin, so the dot product with its normal is the
            // point's distance from the surface.
            EXPECT_NEAR(glm::dot(contact.point, slopeNormal), 0.0f, 1e-3f);
            EXPECT_NEAR(glm::dot(contact.normal, slopeNormal), 1.0f, 1e-5f);
            EXPECT_NEAR(glm::length(wheel->WorldPosition() - contact.point), wheel->Radius(), 2e-3f);
        }
        const Vector3 settled = body->Position();
        float chassisMotion = 0.0f, wheelMotion = 0.0f;
        Vector3 wheelStart[4];
        for (int i = 0; i < 4; ++i) wheelStart[i] = wheels[i]->WorldPosition();
        // Something nearby keeps waking it, so the brake holds it and not sleep alone.
        Run(60.0f, [&] {
            body->WakeUp();
            chassisMotion = std::max(chassisMotion, glm::length(body->Position() - settled));
            for (int i = 0; i < 4; ++i)
                wheelMotion = std::max(wheelMotion, glm::length(wheels[i]->WorldPosition() - wheelStart[i]));
        });
        // The callback reads before each step, so this also covers the position after the last
        // one.
        EXPECT_LT(glm::length(body->Position() - settled), 0.01f);
        EXPECT_LT(chassisMotion, 0.001f);
        EXPECT_LT(wheelMotion, 0.001f);

        // Let go, it rolls away down the slope.
        Brake(0.0f);
        // The torque is back at zero before any step runs, so gravity alone moves the van down the
        // slope.
        Motor(1.0f);
        Motor(0.0f);
        Run(3.0f);
        EXPECT_GT(glm::length(body->Position() - settled), 0.5f);
    }
}

TEST_F(Vehicle, ClimbsAKerbAtWalkingPaceWithoutSinkingIntoIt) {
    constexpr float KERB = 0.1f;
    constexpr float KERB_START = 4.0f;
    struct Case {
        float travel;
        bool mesh;
    };
    // With the short travel the kerb presses the springs past their stop. As triangles, the tyre meets
    // the kerb's edge where two of them join.
    for (const Case c : {Case{0.2f, false}, Case{0.1f, false}, Case{0.2f, true}}) {
        const float travel = c.travel;
        SCOPED_TRACE(testing::Message() << travel << (c.mesh ? " mesh" : " boxes"));
        Fresh();
        if (c.mesh) {
            // The three quads are the lower ground up to the edge, the upright face and the kerb's
            // top.
            const float top = KERB, edge = KERB_START, end = KERB_START + 20.0f;
            CreateMesh(
                {{Vector3(-20, 0, -20), Vector3(-20, 0, edge), Vector3(20, 0, edge), Vector3(20, 0, -20)},
                 {Vector3(-10, 0, edge), Vector3(-10, top, edge), Vector3(10, top, edge),
                  Vector3(10, 0, edge)},
                 {Vector3(-10, top, edge), Vector3(-10, top, end), Vector3(10, top, end),
                  Vector3(10, top, edge)}});
        } else {
            CreateGround();
            // Centred 10 m beyond the edge with a length of 20, so its near face stands at z = 4,
            // and half its height up, so it spans y from 0 to 0.1.
            CreateBox("Kerb", Vector3(0, KERB * 0.5f, KERB_START + 10.0f), Vector3(20, KERB, 20));
        }
        CreateVan(Vector3(0, 1.1f, 0));
        // Changes only the travel; the rest length is read back and passed in again.
        for (WheelCollider* wheel : wheels) wheel->SetSuspension(wheel->SuspensionRestLength(), travel);
        Run(1.0f);
        float deepest = 0.0f, hardest = 0.0f;
        bool frontOn = false, rearOn = false;
        Run(12.0f, [&] {
            Cruise(1.4f);
            for (int i = 0; i < 4; ++i) {
                const Vector3 centre = wheels[i]->WorldPosition();
                hardest = std::max(hardest, wheels[i]->Compression());
                // How far the tyre's circle reaches into the kerb: over its top, how far the lowest
                // point is below the top; rolling up to it, how far the tyre is into its edge.
                const Vector3 nearest(centre.x, std::min(centre.y, KERB), std::max(centre.z, KERB_START));
                // Radius minus the distance to the nearest kerb point, so a positive value is
                // overlap. For a 0.4 m wheel centred at y 0.4, z 3.7 the nearest point is y 0.1, z
                // 4; the distance is 0.424 and the result -0.024, not yet touching. Starting from
                // 0, the maximum ignores such negative values.
                deepest = std::max(deepest, wheels[i]->Radius() - glm::length(centre - nearest));
                // The conditional picks which flag to set, front for wheels 0 and 1, rear for 2
                // and 3. The 5 cm margin keeps a wheel standing at the edge from counting as up.
                if (centre.z > KERB_START + 0.05f) (i < 2 ? frontOn : rearOn) = true;
            }
        });
        EXPECT_TRUE(frontOn);
        EXPECT_TRUE(rearOn);
        EXPECT_LT(deepest, 0.005f);
        // Picks out the 0.1 m travel case. Compression must reach exactly 1 there, which shows
        // that the stop was really hit and that the value does not run past it.
        if (travel < 0.15f) {
            EXPECT_EQ(hardest, 1.0f);
        }
        // 4 + 1.5 + 1 = 6.5, which puts the rear axle a full metre beyond the edge.
        EXPECT_GT(body->Position().z, KERB_START + HALF_BASE + 1.0f);
        EXPECT_NEAR(vehicle->ForwardSpeed(), 1.4f, 0.3f);
    }
}

TEST_F(Vehicle, TransportWhileHeldKinematicSettlesWithoutAKick) {
    CreateGround();
    CreateBox("Platform", Vector3(50, 1.0f, 0), Vector3(10, 2, 10));
    CreateVan(Vector3(0, 1.1f, 0));
    Run(2.0f, [&] { Motor(800.0f); });
    ASSERT_GT(Speed(), 0.5f);
    // Taken over while still rolling with the motor on, so there is both speed and torque that
    // could leak into the new place.
    body->SetIsKinematic(true);
    // Turns the van's forward from +Z to +X, so the later checks on x watch the direction in which
    // it would drive off.
    const Quaternion turned = glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0));
    // Put down a little low, so the springs start pressed harder than at rest.
    vehicle->Transport(Vector3(50, 3.05f, 0), turned);
    EXPECT_EQ(body->Velocity(), Vector3(0.0f));
    // No step has run since Transport, so the contacts on the platform's top at y = 2 and the
    // stopped wheels must come from that call itself.
    for (WheelCollider* wheel : wheels) {
        ASSERT_TRUE(wheel->IsGrounded());
        EXPECT_NEAR(wheel->Contact().point.y, 2.0f, 1e-3f);
        EXPECT_EQ(wheel->Rpm(), 0.0f);
    }
    // Held, it stays put whatever the motor asks.
    Run(1.0f, [&] { Motor(800.0f); });
    EXPECT_NEAR(body->Position().x, 50.0f, 1e-4f);
    EXPECT_NEAR(body->Position().y, 3.05f, 1e-4f);
    EXPECT_TRUE(AllGrounded());

    // Cleared before the body is released, or the van would drive off and the settling could not
    // be judged.
    Motor(0.0f);
    body->SetIsKinematic(false);
    float fastest = 0.0f;
    // Tracks the peak speed, because a kick on release could already have died down by the end of
    // the run.
    Run(3.0f, [&] { fastest = std::max(fastest, Speed()); });
    EXPECT_LT(fastest, 1.0f);
    EXPECT_LT(Speed(), 0.02f);
    EXPECT_NEAR(body->Position().x, 50.0f, 0.05f);
    EXPECT_TRUE(AllGrounded());
}

TEST_F(Vehicle, ASwitchedOffWheelLeavesAndComesBack) {
    CreateGround();
    CreateVan(Vector3(0, 1.1f, 0));
    Run(1.0f);
    wheels[1]->SetEnabled(false);
    Run(0.1f);
    EXPECT_EQ(vehicle->Wheels().size(), 3u);
    // A wheel that is switched off leaves the vehicle's list and also drops its link back to it.
    EXPECT_EQ(wheels[1]->Vehicle(), nullptr);
    EXPECT_FALSE(wheels[1]->IsGrounded());
    // Without its front right wheel, that corner drops.
    Run(2.0f);
    // Points at the chassis origin's height above the two front wheels. Comparing them measures
    // the roll alone: 0.05 m across the 1.6 m track is a lean of about 1.8 degrees.
    const Vector3 corner = body->Rotation() * Vector3(HALF_TRACK, 0, HALF_BASE) + body->Position();
    const Vector3 other = body->Rotation() * Vector3(-HALF_TRACK, 0, HALF_BASE) + body->Position();
    EXPECT_LT(corner.y, other.y - 0.05f);

    wheels[1]->SetEnabled(true);
    Run(3.0f);
    EXPECT_EQ(vehicle->Wheels().size(), 4u);
    EXPECT_EQ(wheels[1]->Vehicle(), vehicle);
    EXPECT_TRUE(AllGrounded());
    const Vector3 back = body->Rotation() * Vector3(0, 1, 0);
    // The up vector's y is the cosine of the tilt, so 0.999 allows about 2.6 degrees from level.
    EXPECT_GT(back.y, 0.999f);
}

// Each change below the car between two steps is picked up at the next step, however it was made.
TEST_F(Vehicle, EveryChangeToTheWheelsBelowIsPickedUpAtTheNextStep) {
    auto AddWheel = [&](Transform& parent) {
        SceneObject* child = SceneObject::Create("Extra", &parent);
        child->GetTransform().SetLocalPosition(Vector3(0, ATTACH_Y, 0));
        return child->AddComponent<WheelCollider>();
    };
    // A second vehicle below the van, without a body of its own. Wheels under it belong to it and
    // not to the van.
    auto Nested = [&] {
        SceneObject* trailer = SceneObject::Create("Trailer", &body->GetTransform());
        return trailer->AddComponent<RaycastVehicle>();
    };
    struct Case {
        const char* what;
        // The lambdas capture by reference and read the body and wheels only when called, so they
        // act on the van built for the current case and not on one from before Fresh.
        std::function<void()> change;
        size_t wheels;
    } cases[] = {
        {"a wheel added on a new object", [&] { AddWheel(body->GetTransform()); }, 5},
        {"a wheel added beside an existing one",
         [&] { wheels[0]->GetSceneObject().AddComponent<WheelCollider>(); }, 5},
        {"a wheel destroyed", [&] { Object::DestroyImmediate(wheels[3]); }, 3},
        {"a wheel's object destroyed", [&] { Object::DestroyImmediate(&wheels[3]->GetSceneObject()); }, 3},
        {"a wheel's object switched off", [&] { wheels[3]->GetSceneObject().SetActive(false); }, 3},
        {"a wheel switched off", [&] { wheels[3]->SetEnabled(false); }, 3},
        {"a wheel moved out of the car", [&] { wheels[3]->GetTransform().SetParent(nullptr); }, 3},
        {"a wheel moved under a car of its own below",
         [&] { wheels[3]->GetTransform().SetParent(&Nested()->GetTransform()); }, 3},
        {"a car of its own added on a wheel's object",
         [&] { wheels[3]->GetSceneObject().AddComponent<RaycastVehicle>(); }, 3},
        {"a wheel moved among its siblings", [&] { wheels[3]->GetTransform().SetAsFirstSibling(); }, 4},
        {"a wheel's object made again in its place",
         [&] {
             Transform& parent = body->GetTransform();
             Object::DestroyImmediate(&wheels[3]->GetSceneObject());
             // The old pointer refers to a destroyed wheel, so it is replaced by the new one.
             wheels[3] = AddWheel(parent);
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        CreateGround();
        CreateVan(Vector3(0, 1.1f, 0));
        Run(0.2f);
        ASSERT_EQ(vehicle->Wheels().size(), 4u);
        c.change();
        // Exactly one step, so a change noticed any later fails the case.
        Run(STEP);
        EXPECT_EQ(vehicle->Wheels().size(), c.wheels);
        // The link must hold in both directions: a listed wheel names this vehicle as its own.
        for (WheelCollider* wheel : vehicle->Wheels()) EXPECT_EQ(wheel->Vehicle(), vehicle);
    }

    // A wheel moved from a car below it up to this one, and one switched off and on between two steps.
    Fresh();
    CreateGround();
    CreateVan(Vector3(0, 1.1f, 0));
    RaycastVehicle* trailer = Nested();
    WheelCollider* extra = AddWheel(trailer->GetTransform());
    Run(0.2f);
    // The extra wheel sits under the trailer and so is left out until it is moved up.
    EXPECT_EQ(vehicle->Wheels().size(), 4u);
    extra->GetTransform().SetParent(&body->GetTransform(), false);
    Run(STEP);
    EXPECT_EQ(vehicle->Wheels().size(), 5u);
    // Both switches happen before a step runs, so the wheel must be neither lost nor listed twice.
    wheels[0]->SetEnabled(false);
    wheels[0]->SetEnabled(true);
    Run(STEP);
    EXPECT_EQ(vehicle->Wheels().size(), 5u);
}

TEST_F(Vehicle, AChassisBodySwitchedOffAndOnIsPickedUpAgain) {
    CreateGround();
    CreateVan(Vector3(0, 1.1f, 0));
    Run(1.0f);
    body->SetEnabled(false);
    // Torque is requested while there is no active body to drive; the wheels must simply let go of
    // the ground and the vehicle.
    Run(0.5f, [&] { Motor(800.0f); });
    EXPECT_FALSE(wheels[2]->IsGrounded());
    EXPECT_EQ(wheels[2]->Vehicle(), nullptr);
    body->SetEnabled(true);
    // Measured after the body is back on, so the distance counts only driving done since then.
    const Vector3 start = body->Position();
    Run(2.0f, [&] { Motor(800.0f); });
    EXPECT_TRUE(AllGrounded());
    EXPECT_GT(body->Position().z - start.z, 1.0f);
}

TEST_F(Vehicle, WheelsLookPastTheCarAndOnlyAtTheirLayers) {
    BoxCollider* ground = CreateGround();
    CreateVan(Vector3(0, 1.1f, 0));
    // A part of the car hanging under the front axle: the wheels see past it.
    SceneObject* skirt = SceneObject::Create("Skirt");
    skirt->GetTransform().SetParent(&body->GetTransform(), false);
    // Spans 0.7 to 0.8 m below the chassis origin, between the attachment points at 0.5 and the
    // ground about 1.1 m down. Its 2 m width covers both front wheels at 0.8 m either side, so
    // their rays must cross it.
    skirt->GetTransform().SetLocalPosition(Vector3(0, -0.75f, HALF_BASE));
    skirt->AddComponent<BoxCollider>()->SetSize(Vector3(2.0f, 0.1f, 0.2f));
    // A plate on the ignore-rays layer under the rear axle.
    BoxCollider* plate = CreateBox("Plate", Vector3(0, 0.05f, -HALF_BASE), Vector3(3, 0.1f, 1));
    // The plate's top is at 0.1 and it covers both rear wheels, yet with the vehicle's initial
    // layer mask they must report the ground beneath it.
    plate->GetSceneObject().SetLayer(Physics::IgnoreRaycastLayer);
    // This local keeps the material alive for the whole test, while the collider is handed a raw
    // pointer.
    auto asphalt = DataAsset::CreateInstance<PhysicsMaterial>();
    ground->SetMaterial(asphalt.get());
    Run(2.0f);
    for (WheelCollider* wheel : wheels) {
        SCOPED_TRACE(wheel->Name());
        ASSERT_TRUE(wheel->IsGrounded());
        EXPECT_EQ(wheel->Contact().collider, ground);
        EXPECT_EQ(wheel->Contact().material, asphalt.get());
    }
    // With the layers widened the plate counts as ground. A rear wheel is checked because the
    // plate does not reach the front axle.
    vehicle->SetLayerMask(Physics::AllLayers);
    Run(1.0f);
    EXPECT_EQ(wheels[2]->Contact().collider, plate);
    EXPECT_NEAR(wheels[2]->Contact().point.y, 0.1f, 1e-3f);
}

TEST_F(Vehicle, BadWheelValuesAreTakenAtTheirFloor) {
    CreateGround();
    CreateVan(Vector3(0, 1.1f, 0));
    const float nan = std::nanf("");
    // A NaN fails every ordered comparison, so a plain minimum test could let it through. These
    // calls cover NaN, infinity, negative and huge values on a single wheel.
    wheels[0]->SetRadius(nan);
    wheels[0]->SetSuspension(-1.0f, std::numeric_limits<float>::infinity());
    wheels[0]->SetSpring(nan, -5.0f, nan);
    wheels[0]->SetMotorTorque(nan);
    // The angle has to stay below a right angle, where the wheel would point straight across the
    // car.
    wheels[0]->SetSteerAngle(1e9f);
    wheels[0]->SetBrakeTorque(-10.0f);
    EXPECT_GT(wheels[0]->Radius(), 0.0f);
    EXPECT_EQ(wheels[0]->SuspensionRestLength(), 0.0f);
    EXPECT_TRUE(std::isfinite(wheels[0]->SuspensionTravel()));
    EXPECT_EQ(wheels[0]->MotorTorque(), 0.0f);
    EXPECT_LT(wheels[0]->SteerAngle(), 90.0f);
    EXPECT_EQ(wheels[0]->BrakeTorque(), 0.0f);
    // Absurd sizes from a file stay within reach of Bullet's arithmetic.
    wheels[1]->SetRadius(1e30f);
    wheels[1]->SetSpring(1e30f, 1e30f, 1e30f);
    wheels[2]->SetMotorTorque(1e30f);
    EXPECT_LE(wheels[1]->Radius(), 10.0f);
    EXPECT_LE(wheels[1]->SuspensionStiffness(), 1e8f);
    EXPECT_LE(wheels[2]->MotorTorque(), 1e6f);
    // Runs the simulation with these values in place, since a NaN or infinity that slipped past
    // the setters would spread into the body's position or velocity.
    Run(1.0f);
    EXPECT_TRUE(std::isfinite(body->Position().y));
    EXPECT_TRUE(std::isfinite(body->Velocity().z));
}

}  // namespace
