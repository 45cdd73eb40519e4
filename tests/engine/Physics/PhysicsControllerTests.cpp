/*
 * Moves a CharacterController through small scenes of boxes and checks where it ends up, which
 * contact flags it returns and which hits and trigger events it raises. The Controller fixture
 * supplies the floor, the player and the frame loop: Place sets a start, Frame ticks the runtime,
 * adds gravity and calls Move, and Frames repeats that. The vertical speed carries over from frame
 * to frame, while the contacts reported by Move decide when it is cleared. Parameterised fixtures
 * built on it cover slopes, steps and walls, and a few tests call Move directly to control the
 * exact displacement.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Core/Behaviour.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/CharacterController.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/Rigidbody.h"
#include "tests/engine/Physics/StaticBox.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::EventRecorder;

namespace {

constexpr float GRAVITY = 9.81f;

// Records trigger and controller callbacks of its object as "TriggerEnter(other)" lines.
class TouchLog : public Behaviour {
public:
    // Not owned. The trigger callbacks use it without a null check, so set it before a trigger can
    // touch the object; tests that read just `hits` may leave it null.
    EventRecorder* recorder = nullptr;
    std::vector<ControllerColliderHit> hits;

protected:
    void OnTriggerEnter(Collider& other) override { recorder->Record("TriggerEnter", other.Name()); }
    void OnTriggerExit(Collider& other) override { recorder->Record("TriggerExit", other.Name()); }
    // The hit is copied, because the reference belongs to the caller and the test reads it after
    // Move has returned.
    void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }
};

// A small world for one controller: a floor at y = 0 and whatever a test adds, driven frame by frame
// the way the motor drives it (gravity into the vertical speed, the wish speed across).
class Controller : public EngineTest {
protected:
    // The floor is 1 m thick and centred at y = -0.5, which puts its top at y = 0. The handler
    // appends to `hits` for the whole test, so a test that wants the hits of one phase clears the
    // list first.
    Controller() {
        CreateBox("Floor", Vector3(0, -0.5f, 0), Vector3(200, 1, 200));
        SceneObject* object = SceneObject::Create("Player");
        controller = object->AddComponent<CharacterController>();
        controller->ColliderHit.Add([this](const ControllerColliderHit& hit) { hits.push_back(hit); });
    }

    BoxCollider* CreateBox(const std::string& name, const Vector3& center, const Vector3& size,
                           const Quaternion& rotation = Quaternion(1, 0, 0, 0)) {
        return physics_test::CreateStaticBox(name, center, size, rotation);
    }

    // A ramp rising along +Z from the floor at z = `foot`; returns its surface normal.
    Vector3 CreateSlope(float degrees, float foot = 2.0f, float length = 30.0f) {
        // A positive turn about +X tips +Z downwards, so the angle is negated to make the ramp
        // rise.
        const Quaternion tilt = glm::angleAxis(glm::radians(-degrees), Vector3(1, 0, 0));
        const Vector3 lowerEdge(0, 0, foot);
        // The offset (0, 0.5, -length / 2) is the lower edge of the box's top face, seen from its
        // centre. Subtracting it after tilting puts that edge at floor height on z = `foot`.
        const Vector3 center = lowerEdge - tilt * Vector3(0, 0.5f, -length * 0.5f);
        CreateBox("Slope", center, Vector3(20, 1, length), tilt);
        return tilt * Vector3(0, 1, 0);
    }

    void Place(const Vector3& feet) {
        // Writes the transform directly, with no sweep, so a test can start inside a box. Clearing
        // the velocity stops the speed of an earlier fall from entering the new start.
        controller->GetTransform().SetPosition(feet);
        velocity = Vector3(0.0f);
    }

    // One frame: the runtime ticks, then the controller moves as a motor would move it.
    CollisionFlags Frame(const Vector3& wish = Vector3(0.0f)) {
        // The tick has to come first, because the delta time read below belongs to the frame it
        // starts.
        Step(1);
        const float dt = Time::DeltaTime();
        velocity.x = wish.x;
        velocity.z = wish.z;
        velocity.y -= GRAVITY * dt;
        const CollisionFlags flags = controller->Move(velocity * dt);
        // Without this reset, gravity would build up while the capsule stands. Just downward speed
        // is cleared, so an upward launch survives contact with the floor.
        if (HasFlags(flags, CollisionFlags::Below) && velocity.y < 0) velocity.y = 0;
        if (HasFlags(flags, CollisionFlags::Above) && velocity.y > 0) velocity.y = 0;
        return flags;
    }

    // Contacts are merged over the run: a flag in the result means it occurred in some frame, not
    // that it still holds at the end.
    CollisionFlags Frames(int count, const Vector3& wish = Vector3(0.0f)) {
        CollisionFlags all = CollisionFlags::None;
        for (int i = 0; i < count; ++i) all |= Frame(wish);
        return all;
    }

    // With the default centre, the transform's origin is the bottom of the capsule, and at rest it
    // sits one skin width above the ground.
    Vector3 Feet() const { return controller->GetTransform().Position(); }

    CharacterController* controller = nullptr;
    // Just the vertical part lasts between frames; Frame overwrites x and z with the wish.
    Vector3 velocity{0.0f};
    std::vector<ControllerColliderHit> hits;
};

Vector3 Horizontal(const Vector3& v) {
    return Vector3(v.x, 0.0f, v.z);
}

float AngleFromUp(const Vector3& normal) {
    // Rounding can push a unit normal's y slightly past 1, where the arc cosine is NaN; the clamp
    // prevents that.
    return glm::degrees(std::acos(std::clamp(normal.y, -1.0f, 1.0f)));
}

}  // namespace

TEST_F(Controller, FallsOntoTheFloorAndRestsASkinAbove) {
    Place(Vector3(0, 2, 0));
    // The first frame falls about 3 mm from 2 m up, so it must report no contact.
    const CollisionFlags first = Frame();
    EXPECT_FALSE(controller->IsGrounded());
    EXPECT_EQ(first, CollisionFlags::None);

    CollisionFlags flags = CollisionFlags::None;
    int frames = 0;
    while (!HasFlags(flags, CollisionFlags::Below) && frames++ < 120) flags = Frame();
    EXPECT_TRUE(HasFlags(flags, CollisionFlags::Below));
    EXPECT_TRUE(controller->IsGrounded());
    // Falling 2 m takes about 0.64 s.
    EXPECT_NEAR(frames / 60.0f, 0.64f, 0.1f);

    Frames(60);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(Feet().y, controller->SkinWidth(), 0.0015f);
    EXPECT_NEAR(glm::length(controller->Velocity()), 0.0f, 0.1f);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().collider->Name(), "Floor");
    EXPECT_NEAR(hits.back().normal.y, 1.0f, 1e-3f);
}

TEST_F(Controller, VelocityIsTheMoveOverTheFrameTimeAndZeroWithoutOne) {
    Place(Vector3(0, 0.08f, 0));
    Frames(5);
    // Ticks without Frame, so the explicit Move below is the one that sets the velocity.
    Step(1);
    controller->Move(Vector3(0.1f, 0, 0));
    EXPECT_NEAR(controller->Velocity().x, 0.1f / FRAME, 1e-3f);

    // With a frame time of zero, distance over time is undefined and the velocity reads zero. The
    // displacement still applies, which is why x ends at 0.1 + 0.1 = 0.2.
    Step(1, 0.0f);
    controller->Move(Vector3(0.1f, 0, 0));
    EXPECT_EQ(controller->Velocity(), Vector3(0.0f));
    EXPECT_NEAR(Feet().x, 0.2f, 1e-4f);
}

TEST_F(Controller, MovesShorterThanTheMinimumDoNothing) {
    Place(Vector3(0, 0.5f, 0));
    // Against this minimum, the 0.005 move is dropped whole, while the 0.02 move goes through in
    // full and takes 0.5 to 0.48.
    controller->SetMinMoveDistance(0.01f);
    EXPECT_EQ(controller->Move(Vector3(0, -0.005f, 0)), CollisionFlags::None);
    EXPECT_EQ(Feet(), Vector3(0, 0.5f, 0));
    controller->Move(Vector3(0, -0.02f, 0));
    EXPECT_NEAR(Feet().y, 0.48f, 1e-4f);
}

// `walkable` states the outcome under the default slope limit, which the test leaves alone: 45
// degrees still counts as walkable and 55 does not.
struct SlopeCase {
    float degrees;
    bool walkable;
};

class ControllerSlopes : public Controller, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(ControllerSlopes, ClimbsOnlyWalkableSlopesAndStandsOnEveryOne) {
    const SlopeCase slope = GetParam();
    const Vector3 normal = CreateSlope(slope.degrees);
    const float tangent = std::tan(glm::radians(slope.degrees));

    // Walking up from the foot.
    Place(Vector3(0, 0.1f, 0));
    Frames(180, Vector3(0, 0, 3));
    if (slope.walkable) {
        const float climbed = Feet().y;
        // Height of the ramp surface below the feet: the ramp starts at z = 2, so at 45 degrees
        // and z = 5 it is 3 m up.
        const float expected = (Feet().z - 2.0f) * tangent;
        EXPECT_GT(Feet().z, 4.0f);
        EXPECT_GT(climbed, expected * 0.9f);
        EXPECT_TRUE(controller->IsGrounded());
    } else {
        EXPECT_LT(Feet().y, 0.2f) << "climbed a " << slope.degrees << " degree slope";
        // A steep ramp has to stop the capsule before its origin passes the foot at z = 2.
        EXPECT_LT(Feet().z, 2.0f);
    }

    // Dropped onto the slope half way up: it lands on it and says so with the slope's normal.
    const float along = slope.degrees > 60 ? 4.0f : 8.0f;
    // The point on the ramp surface `along` metres up from the foot, found by tilting a flat step
    // the way the ramp is tilted.
    const Vector3 surface =
        Vector3(0, 0, 2) +
        glm::angleAxis(glm::radians(-slope.degrees), Vector3(1, 0, 0)) * Vector3(0, 0, along);
    // Centre of the capsule's lower sphere, held off the surface by radius, skin and a further 2
    // cm so that the drop begins clear of it. The feet lie one radius straight below that centre.
    const Vector3 sphere = surface + normal * (controller->Radius() + controller->SkinWidth() + 0.02f);
    Place(sphere - Vector3(0, controller->Radius(), 0));
    hits.clear();
    CollisionFlags flags = CollisionFlags::None;
    for (int i = 0; i < 60 && !HasFlags(flags, CollisionFlags::Below); ++i) flags = Frame();
    ASSERT_TRUE(HasFlags(flags, CollisionFlags::Below));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().collider->Name(), "Slope");
    EXPECT_NEAR(AngleFromUp(hits.back().normal), slope.degrees, 1.0f);

    // Pushed down: walkable ground holds, steeper ground lets it slide down and off.
    const Vector3 before = Feet();
    // A bare Move keeps gravity and stored speed out of the comparison. On a 55 degree face, a 0.1
    // m push down slides to about 0.1 * sin(55)^2 = 0.067 m lower, well over the 0.02 asked for;
    // walkable ground must absorb the push.
    controller->Move(Vector3(0, -0.1f, 0));
    if (slope.walkable) {
        EXPECT_LT(glm::length(Feet() - before), 0.001f);
    } else {
        EXPECT_LT(Feet().y, before.y - 0.02f);
        EXPECT_LT(Feet().z, before.z);
    }
}

INSTANTIATE_TEST_SUITE_P(FiveToEightyFive, ControllerSlopes,
                         ::testing::Values(SlopeCase{5, true}, SlopeCase{15, true}, SlopeCase{25, true},
                                           SlopeCase{35, true}, SlopeCase{45, true}, SlopeCase{55, false},
                                           SlopeCase{65, false}, SlopeCase{75, false}, SlopeCase{85, false}),
                         [](const auto& info) {
                             // Parameter names may hold just letters, digits and underscores, so
                             // the angle is printed as a whole number.
                             return std::to_string(static_cast<int>(info.param.degrees));
                         });

class ControllerSteps : public Controller, public ::testing::WithParamInterface<float> {};

TEST_P(ControllerSteps, ClimbsStepsUpToTheStepOffset) {
    const float height = GetParam();
    // The box reaches from z = 2 to z = 12, so its front face stands at z = 2. The walk asks for 4
    // m, enough to get well onto the top.
    CreateBox("Step", Vector3(0, height * 0.5f, 7.0f), Vector3(10, height, 10));
    Place(Vector3(0, 0.1f, 0));
    Frames(120, Vector3(0, 0, 2));
    // The small slack lets a height equal to the offset count as climbable despite float rounding.
    const bool climbable = height <= controller->StepOffset() + 1e-4f;
    if (climbable) {
        EXPECT_GT(Feet().z, 2.5f);
        EXPECT_NEAR(Feet().y, height + controller->SkinWidth(), 0.01f);
        EXPECT_TRUE(controller->IsGrounded());
    } else {
        EXPECT_LT(Feet().z, 2.0f - controller->Radius());
        EXPECT_LT(Feet().y, 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(TenToSixtyCentimetres, ControllerSteps,
                         ::testing::Values(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f), [](const auto& info) {
                             // Adding 0.5 before the cast rounds to the nearest centimetre instead
                             // of cutting off a product that lands just below one.
                             return std::to_string(static_cast<int>(info.param * 100 + 0.5f));
                         });

// The step offset is measured from the ground, not from the capsule's bottom a skin width above it:
// a step of exactly the offset is climbed and one a centimetre higher is not, whatever the skin.
struct StepLimitCase {
    // `above` is the step's height beyond the offset: 0 for one that must be climbed, 0.01 for one
    // that must stop the capsule.
    float skin, offset, above;
};

// GoogleTest finds this through the argument's namespace and prints it for a failing case, where
// it would otherwise dump the struct's bytes.
void PrintTo(const StepLimitCase& c, std::ostream* out) {
    *out << "skin " << c.skin << ", offset " << c.offset << ", step " << c.offset + c.above;
}

class ControllerStepLimits : public Controller, public ::testing::WithParamInterface<StepLimitCase> {};

TEST_P(ControllerStepLimits, ClimbsAStepOfTheOffsetAndNotOneCentimetreHigher) {
    const StepLimitCase c = GetParam();
    controller->SetSkinWidth(c.skin);
    controller->SetStepOffset(c.offset);
    const float height = c.offset + c.above;
    CreateBox("Step", Vector3(0, height * 0.5f, 7.0f), Vector3(10, height, 10));
    // Starts at resting height for the skin under test, so there is no fall to settle before the
    // walk.
    Place(Vector3(0, c.skin, 0));
    Frames(120, Vector3(0, 0, 2));
    // An exact comparison works because `above` is copied unchanged from the literal 0.0f in the
    // case list.
    if (c.above == 0.0f) {
        EXPECT_GT(Feet().z, 2.5f);
        EXPECT_NEAR(Feet().y, height + c.skin, 0.005f);
        EXPECT_TRUE(controller->IsGrounded());
    } else {
        // Held at the edge, on the floor: a low edge meets the rounded bottom inside the radius.
        EXPECT_LT(Feet().z, 2.0f);
        EXPECT_NEAR(Feet().y, c.skin, 0.005f);
        EXPECT_TRUE(controller->IsGrounded());
    }
}

INSTANTIATE_TEST_SUITE_P(SkinsAndOffsets, ControllerStepLimits,
                         ::testing::ValuesIn([] {
                             // Builds the full product of 3 skins, 4 offsets and 2 heights, 24
                             // cases in all.
                             std::vector<StepLimitCase> cases;
                             for (const float skin : {0.01f, 0.08f, 0.2f})
                                 for (const float offset : {0.1f, 0.2f, 0.3f, 0.5f})
                                     for (const float above : {0.0f, 0.01f}) cases.push_back({skin, offset, above});
                             return cases;
                         }()),
                         [](const auto& info) {
                             // Names are given in centimetres, for example Skin8Offset30Higher,
                             // and must differ between cases.
                             const auto cm = [](float metres) { return std::to_string(std::lround(metres * 100)); };
                             return "Skin" + cm(info.param.skin) + "Offset" + cm(info.param.offset) +
                                    (info.param.above == 0.0f ? "Level" : "Higher");
                         });

// The motor pulls a grounded capsule down every frame; a slow walk under that pull still climbs stairs
// within the step offset instead of sliding back off each edge.
TEST_F(Controller, ClimbsStairsSlowlyWhilePulledToTheGround) {
    // Five stairs rise by 0.2 m each, with their front faces 0.4 m apart from z = 2.0. The last
    // one ends at z = 4 with its top at 1.0 m, where the landing continues at the same height.
    for (int i = 0; i < 5; ++i) {
        const float top = 0.2f * static_cast<float>(i + 1);
        CreateBox("Stair", Vector3(0, top * 0.5f, 2.2f + 0.4f * static_cast<float>(i)), Vector3(4, top, 0.4f));
    }
    CreateBox("Landing", Vector3(0, 0.5f, 6.0f), Vector3(4, 1, 4));
    Place(Vector3(0, controller->SkinWidth(), 1.0f));
    for (int i = 0; i < 300; ++i) {
        Step(1);
        // The pull of 0.15 m is nine times the forward step of about 0.017 m, so a move that
        // favoured falling would slip back at the edges. Over 300 frames the wish adds up to 5 m.
        controller->Move(Vector3(0, -0.15f, 1.0f / 60.0f));
    }
    EXPECT_NEAR(Feet().y, 1.0f + controller->SkinWidth(), 0.01f);
    EXPECT_GT(Feet().z, 4.5f);
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(Controller, WalksDownStairsWithoutLeavingTheGround) {
    for (int i = 0; i < 5; ++i) {
        // The tops descend from 1.0 m to 0.2 m. The stairs cover z = 0.75 to 3.25, after which one
        // more drop of 0.2 m leads to the floor.
        const float top = 1.0f - 0.2f * static_cast<float>(i);
        CreateBox("Stair", Vector3(0, top * 0.5f, 1.0f + 0.5f * static_cast<float>(i)),
                  Vector3(4, top, 0.5f));
    }
    Place(Vector3(0, 1.1f, 0.8f));
    Frames(10);
    ASSERT_TRUE(controller->IsGrounded());
    // Runs past the last edge at z = 3.25. Checking after each frame catches even a single
    // airborne frame at an edge.
    for (int i = 0; i < 180 && Feet().z < 4.0f; ++i) {
        Frame(Vector3(0, 0, 1.5f));
        EXPECT_TRUE(controller->IsGrounded()) << "left the ground at z = " << Feet().z;
    }
    EXPECT_NEAR(Feet().y, controller->SkinWidth(), 0.01f);
}

class ControllerWalls : public Controller, public ::testing::WithParamInterface<float> {};

TEST_P(ControllerWalls, SlidesAlongWallsAndNeverEntersThem) {
    const float degrees = GetParam();
    const Quaternion turn = glm::angleAxis(glm::radians(degrees), Vector3(0, 1, 0));
    // Before turning, the wall faces -Z, back towards the player, who starts 3 m in front of it.
    const Vector3 wallNormal = turn * Vector3(0, 0, -1);
    const Vector3 wallPoint(0, 0, 3);
    // The centre sits half the thickness behind `wallPoint`, so the face itself passes through
    // that point; the plane distance below relies on this.
    CreateBox("Wall", wallPoint - wallNormal * 0.5f + Vector3(0, 2, 0), Vector3(40, 4, 1), turn);
    Place(Vector3(0, 0.1f, 0));
    CollisionFlags all = CollisionFlags::None;
    float nearest = 1e9f;
    for (int i = 0; i < 120; ++i) {
        all |= Frame(Vector3(0, 0, 4));
        // Keeps the smallest distance from the capsule's axis to the wall plane over the run, so a
        // brief dip into the wall is caught even if it is corrected later.
        nearest = std::min(nearest, glm::dot(Feet() - wallPoint, wallNormal));
    }
    EXPECT_TRUE(HasFlags(all, CollisionFlags::Sides));
    EXPECT_GE(nearest, controller->Radius() + controller->SkinWidth() - 0.001f);
    // Removing the part of the wish that points into the wall leaves the sliding direction. At 0
    // degrees nothing is left to normalise, so `slid` has no meaning there and the head-on case
    // checks sideways drift instead.
    const Vector3 along =
        glm::normalize(Vector3(0, 0, 4) - wallNormal * glm::dot(Vector3(0, 0, 4), wallNormal));
    const float slid = glm::dot(Feet(), Vector3(along.x, 0, along.z));
    if (degrees == 0)
        EXPECT_NEAR(Feet().x, 0.0f, 1e-3f);
    else
        // Two seconds at the wish speed's share along the wall, give or take the approach.
        EXPECT_GT(slid, 2.0f * 4.0f * std::abs(std::sin(glm::radians(degrees))) * 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Angles, ControllerWalls, ::testing::Values(0.0f, 30.0f, 45.0f, 60.0f, -70.0f),
                         [](const auto& info) {
                             // A minus sign is not allowed in a test name, so -70 becomes
                             // "minus70".
                             const int d = static_cast<int>(info.param);
                             return d < 0 ? "minus" + std::to_string(-d) : std::to_string(d);
                         });

TEST_F(Controller, HittingACeilingReportsAbove) {
    CreateBox("Ceiling", Vector3(0, 3.0f, 0), Vector3(10, 1, 10));
    Place(Vector3(0, 0.08f, 0));
    Frames(3);
    // Set after settling. Frame clears just falling speed on the ground, so the launch is kept;
    // unhindered, 6 m/s would carry the capsule about 1.8 m up.
    velocity.y = 6.0f;
    CollisionFlags all = CollisionFlags::None;
    for (int i = 0; i < 30; ++i) all |= Frame();
    EXPECT_TRUE(HasFlags(all, CollisionFlags::Above));
    // The ceiling's underside is at 2.5 m; the head stays a skin below it.
    const float head = Feet().y + controller->Height();
    EXPECT_LE(head, 2.5f - controller->SkinWidth() + 0.0015f);
}

TEST_F(Controller, SettlesInANarrowCornerWithoutDiggingIn) {
    const Vector3 apex(0, 0, 3);
    const float half = 20.0f;
    std::vector<std::pair<Vector3, Vector3>> walls;  // point, normal facing the player
    for (float side : {-1.0f, 1.0f}) {
        // Each wall is turned 70 degrees from facing the player, so each lies 20 degrees off the Z
        // axis and the corner opens at 40 degrees. The centre lies 5 m along a 10 m wide wall, so
        // both walls start at the apex and run back past the player.
        const Quaternion turn = glm::angleAxis(glm::radians(side * (90.0f - half)), Vector3(0, 1, 0));
        const Vector3 normal = turn * Vector3(0, 0, -1);
        const Vector3 along = turn * Vector3(1, 0, 0);
        CreateBox("Wall", apex + along * (side * 5.0f) - normal * 0.5f + Vector3(0, 2, 0), Vector3(10, 4, 1),
                  turn);
        walls.emplace_back(apex, normal);
    }
    Place(Vector3(0.2f, 0.1f, 0));
    float deepest = -1.0f;
    float lastSettledStep = 0.0f;
    Vector3 previous = Feet();
    for (int i = 0; i < 300; ++i) {
        // The sideways share presses one wall more than the other, so the capsule cannot come to
        // rest through symmetry alone.
        Frame(Vector3(0.3f, 0, 5));
        for (const auto& [point, normal] : walls)
            deepest = std::max(deepest, controller->Radius() - glm::dot(Feet() - point, normal));
        // By frame 200 the capsule should be still. The largest horizontal shift after that
        // exposes jitter from being pushed back and forth between the walls.
        if (i >= 200) lastSettledStep = std::max(lastSettledStep, glm::length(Horizontal(Feet() - previous)));
        previous = Feet();
    }
    EXPECT_LE(deepest, 0.001f);
    EXPECT_LT(lastSettledStep, 0.001f);
}

TEST_F(Controller, DoesNotTunnelThroughAThinWallAtSpeed) {
    // The wall fills z = 5.0 to 5.05. At 50 m/s a frame covers about 0.83 m, over sixteen times
    // that thickness, yet the capsule must stop at the near face.
    CreateBox("Wall", Vector3(0, 2, 5.025f), Vector3(10, 4, 0.05f));
    Place(Vector3(0, 0.08f, 0));
    Frames(3);
    const CollisionFlags all = Frames(30, Vector3(0, 0, 50));
    EXPECT_TRUE(HasFlags(all, CollisionFlags::Sides));
    EXPECT_NEAR(Feet().z, 5.0f - controller->Radius() - controller->SkinWidth(), 0.0015f);
}

TEST_F(Controller, IsPushedOutOfABoxItWasPlacedIn) {
    CreateBox("Crate", Vector3(0.3f, 1, 0), Vector3(1, 1, 1));
    Place(Vector3(0, 0.08f, 0));
    // A zero displacement must still resolve the overlap, so the push out of the crate cannot
    // depend on a wish to move.
    controller->Move(Vector3(0.0f));
    const Vector3 feet = Feet();
    // The query uses a capsule 2 m tall with radius 0.5, its sphere centres at 0.5 and 1.5 m above
    // the feet.
    for (Collider* found :
         Physics::OverlapCapsule(feet + Vector3(0, 0.5f, 0), feet + Vector3(0, 1.5f, 0), 0.5f))
        EXPECT_NE(found->Name(), "Crate");
    // The crate's left face is at 0.3 - 0.5 = -0.2; a further radius of 0.5 puts the axis at -0.7
    // or beyond.
    EXPECT_LT(feet.x, 0.3f - 0.5f - 0.5f + 0.001f);
}

TEST_F(Controller, IsBlockedByABodyWithoutPushingIt) {
    SceneObject* crate = SceneObject::Create("Crate");
    crate->GetTransform().SetPosition(Vector3(0, 0.5f, 3));
    crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    body->SetMass(20);
    // Lets the crate settle first, so movement measured later comes from the contact and not from
    // its own landing.
    Simulate(1.0f);
    const Vector3 rest = crate->GetTransform().Position();

    Place(Vector3(0, 0.08f, 0));
    Frames(120, Vector3(0, 0, 3));
    EXPECT_LT(Feet().z, 3.0f - 0.5f - controller->Radius() - controller->SkinWidth() + 0.0015f);
    EXPECT_NEAR(glm::length(crate->GetTransform().Position() - rest), 0.0f, 0.001f);
    const bool reported = std::any_of(hits.begin(), hits.end(), [&](const ControllerColliderHit& h) {
        // Requires the crate's own body and a mostly forward motion, which leaves out the floor
        // contacts collected in the same list.
        return h.rigidbody == body && h.moveDirection.z > 0.9f;
    });
    EXPECT_TRUE(reported);
}

TEST_F(Controller, PassesThroughTriggersAndRaisesTheirEnterAndExit) {
    EventRecorder seen;
    // The gate covers z = 2.5 to 3.5, and the 7.5 m walk leads right through it. A solid box there
    // would hold the player short of z = 6.
    BoxCollider* gate = CreateBox("Gate", Vector3(0, 1, 3), Vector3(4, 2, 1));
    gate->SetIsTrigger(true);
    // Both objects write to one recorder, so the order between their events can be checked. Each
    // writes the other's name: the gate's log says Player and the player's says Gate.
    gate->GetSceneObject().AddComponent<TouchLog>()->recorder = &seen;
    controller->GetSceneObject().AddComponent<TouchLog>()->recorder = &seen;
    Place(Vector3(0, 0.08f, 0));
    Frames(150, Vector3(0, 0, 3));
    EXPECT_GT(Feet().z, 6.0f);
    // Both sides hear of it, each once, entering before leaving.
    const auto& lines = seen.Lines();
    ASSERT_EQ(lines.size(), 4u);
    // Which side hears first is left open within each pair, but splitting the lines two and two
    // still demands that both enters come before both exits.
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 2),
                ::testing::UnorderedElementsAre("TriggerEnter(Player)", "TriggerEnter(Gate)"));
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 2, lines.end()),
                ::testing::UnorderedElementsAre("TriggerExit(Player)", "TriggerExit(Gate)"));
}

TEST_F(Controller, HitsReachBehavioursOfTheObjectAfterTheMove) {
    // This local hides the fixture's `log`, which other tests use for engine messages.
    auto* log = controller->GetSceneObject().AddComponent<TouchLog>();
    Place(Vector3(0, 0.5f, 0));
    Vector3 whereWhenHit(0.0f);
    controller->ColliderHit.Add([&](const ControllerColliderHit&) { whereWhenHit = Feet(); });
    controller->Move(Vector3(0, -1, 0));
    ASSERT_EQ(log->hits.size(), 1u);
    EXPECT_EQ(log->hits[0].controller, controller);
    EXPECT_EQ(log->hits[0].collider->Name(), "Floor");
    EXPECT_EQ(log->hits[0].moveDirection, Vector3(0, -1, 0));
    // The hit carries the distance covered up to the contact, not the 1 m requested: from 0.5 m
    // up, that is the drop less the skin.
    EXPECT_NEAR(log->hits[0].moveLength, 0.5f - controller->SkinWidth(), 0.0015f);
    // The transform is already at its new place when the hit is raised.
    EXPECT_EQ(whereWhenHit, Feet());
}

TEST_F(Controller, AHitCallbackMayMoveTheControllerAgainAndEveryHitOfBothMovesArrives) {
    CreateBox("Wall", Vector3(0, 1, 1.0f), Vector3(4, 2, 0.2f));
    Place(Vector3(0, 0.02f, 0));
    std::vector<std::string> seen;
    bool nested = false;
    controller->ColliderHit.Add([&](const ControllerColliderHit& hit) {
        seen.push_back(hit.collider->Name());
        if (nested) return;
        // Must be set before the inner Move, which raises its hits through this same handler and
        // would otherwise recurse without end.
        nested = true;
        controller->Move(Vector3(0, 0, 1));
    });
    controller->Move(Vector3(0, -0.1f, 0));
    // The outer move's floor, then the nested move's wall and the floor it keeps to.
    EXPECT_THAT(seen, testing::ElementsAre("Floor", "Wall", "Floor"));
    // Later moves report from the reused buffers as before.
    seen.clear();
    controller->Move(Vector3(0, -0.1f, 0.1f));
    EXPECT_FALSE(seen.empty());
}

TEST_F(Controller, MovesAtOnceSoLaterQueriesSeeIt) {
    controller->GetSceneObject().SetLayer(13);
    Place(Vector3(0, 0.08f, 0));
    // No tick lies between this Move and the ray casts, so Move itself has to update the physics
    // world.
    controller->Move(Vector3(4, 0, 0));
    RaycastHit hit;
    // Mask 0x3000 sets bits 12 and 13 and so includes layer 13; 0x10200 below sets bits 9 and 16
    // and so misses it.
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(4, 1, -5), Vector3(0, 0, 1)), hit, 10, 0x3000));
    EXPECT_EQ(hit.collider, controller);
    // The ray meets the capsule at its radius, without the skin.
    EXPECT_NEAR(hit.distance, 5 - controller->Radius(), 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(4, 1, -5), Vector3(0, 0, 1)), hit, 10, 0x10200));
}

TEST_F(Controller, DisabledItLeavesTheWorldAndCanBePlacedFreely) {
    Place(Vector3(0, 0.08f, 0));
    controller->SetEnabled(false);
    // A refused move returns no flags, logs an error and leaves the transform where it was.
    EXPECT_EQ(controller->Move(Vector3(1, 0, 0)), CollisionFlags::None);
    EXPECT_TRUE(log.Contains("Move needs an active, enabled controller", LogLevel::Error));
    EXPECT_EQ(Feet(), Vector3(0, 0.08f, 0));
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(0, 1, -5), Vector3(0, 0, 1)), 10));

    // Teleported while disabled, into the floor: enabling and moving brings it back on top.
    Place(Vector3(5, -0.3f, 5));
    controller->SetEnabled(true);
    Frames(5);
    EXPECT_NEAR(Feet().y, controller->SkinWidth(), 0.0015f);
    EXPECT_TRUE(Physics::Raycast(Ray(Vector3(5, 1, 0), Vector3(0, 0, 1)), 10));
}

TEST_F(Controller, SizeChangesApplyAtTheNextMove) {
    CreateBox("Ceiling", Vector3(0, 2.6f, 0), Vector3(10, 1, 10));
    Place(Vector3(0, 0.08f, 0));
    Frames(3);
    // Crouched under the ceiling, then grown into it: the next move pushes it down and out.
    controller->SetHeight(1.0f);
    // The centre follows the height, half of 1 m, so the capsule's bottom stays at the transform's
    // origin.
    controller->SetCenter(Vector3(0, 0.5f, 0));
    Frames(3);
    EXPECT_NEAR(Feet().y, controller->SkinWidth(), 0.0015f);
    controller->SetRadius(0.3f);
    Frames(3, Vector3(1, 0, 0));
    EXPECT_GT(Feet().x, 0.0f);
    EXPECT_NEAR(Feet().y, controller->SkinWidth(), 0.0015f);
}

// A size that is not finite would pass the clamps and drop the capsule through the world: every setter
// refuses it with one log line and keeps the value it had.
TEST_F(Controller, SettersRefuseValuesThatAreNotFiniteAndKeepTheCurrentOnes) {
    // Gives setters of different types one shape, float in and Vector3 out. Scalar values are
    // spread over three components so that one comparison fits them all, and SetCenter receives
    // the bad value in y alone.
    struct Setter {
        const char* name;
        std::function<void(float)> set;
        std::function<Vector3()> get;
    };
    CharacterController& c = *controller;
    const Setter setters[] = {
        {"SetSlopeLimit", [&](float v) { c.SetSlopeLimit(v); }, [&] { return Vector3(c.SlopeLimit()); }},
        {"SetStepOffset", [&](float v) { c.SetStepOffset(v); }, [&] { return Vector3(c.StepOffset()); }},
        {"SetSkinWidth", [&](float v) { c.SetSkinWidth(v); }, [&] { return Vector3(c.SkinWidth()); }},
        {"SetMinMoveDistance", [&](float v) { c.SetMinMoveDistance(v); },
         [&] { return Vector3(c.MinMoveDistance()); }},
        {"SetRadius", [&](float v) { c.SetRadius(v); }, [&] { return Vector3(c.Radius()); }},
        {"SetHeight", [&](float v) { c.SetHeight(v); }, [&] { return Vector3(c.Height()); }},
        {"SetCenter", [&](float v) { c.SetCenter(Vector3(0, v, 0)); }, [&] { return c.Center(); }},
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Place(Vector3(0, 0.5f, 0));
    Frames(30);
    ASSERT_TRUE(controller->IsGrounded());
    for (const Setter& setter : setters) {
        for (const float value : {nan, inf, -inf}) {
            SCOPED_TRACE(testing::Message() << setter.name << "(" << value << ")");
            const Vector3 before = setter.get();
            // Earlier messages are dropped so that the count below covers this one call.
            log.Clear();
            setter.set(value);
            // NaN is unequal to itself, so a NaN that had been stored would fail this as well.
            EXPECT_EQ(setter.get(), before);
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            EXPECT_TRUE(log.Contains(std::string(setter.name) + " refuses a value that is not finite",
                                     LogLevel::Error));
            // Size changes take effect at the next move, so a few frames have to run before a bad
            // value could show as a fall through the floor.
            Frames(3);
            EXPECT_TRUE(controller->IsGrounded());
            EXPECT_NEAR(Feet().y, controller->SkinWidth(), 0.0015f);
        }
    }
}
