/*
 * Drives a character motor through a small physics scene and checks its ground state, velocities,
 * height, placement, events and saved state. A rig ties an object, its capsule controller and the
 * motor together, and the motor calls the rig's motion input to learn the wanted velocity and
 * whether to fall or keep to the ground. Tests change the wish or call the motor, step frames and
 * read the result; forces and contacts show only after a step, while teleports, height changes and
 * loads act at once. Listeners write to a shared recorder, which makes the order of events
 * checkable. The last test uses a content folder and checks that a key press ends a running volume
 * animation.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "character/Movement/CharacterControllerMotor.h"
#include "character/Movement/CharacterMotorExtensions.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Time.h"
#include "engine/Input/Input.h"
#include "engine/Math/Quat.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/CharacterController.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Rendering/PostProcessing/PostProcessVolume.h"
#include "engine/Serialization/Archive.h"
#include "foundation/PostProcessing/GlobalVolume.h"
#include "foundation/PostProcessing/PostProcessingManager.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/EngineTest.h"

using engine::ForceMode;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using testing::ElementsAre;
using testing_support::EventRecorder;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// A person-sized capsule as the course is laid out for: 1.8 m tall, 0.35 m radius.
constexpr float HEIGHT = 1.8f;
constexpr float RADIUS = 0.35f;
// Lies between the 0.7 m that two radii take up and the tunnel's 1.4 m ceiling, so a crouched
// capsule is valid and fits where a standing one does not.
constexpr float CROUCH_HEIGHT = 1.0f;

// The capsule of a character on layer 13 with a motor over it, and a motion input that walks at
// `wish` across, falls only when airborne and keeps to the ground while on it.
struct MotorRig {
    // Plain pointers into the scene. The rig owns nothing, and copying it does not copy the
    // character.
    SceneObject* object = nullptr;
    engine::CharacterController* controller = nullptr;
    CharacterControllerMotor* motor = nullptr;
    // Metres per second. The vertical part is never read.
    Vector3 wish{0.0f};
    // Neither falls nor keeps to the ground.
    bool floating = false;

    void Walk() {
        motor->SetMotionInput([this](const Vector3& velocity, bool& applyGravity, bool& snapToGround) {
            // Gravity and ground snapping exclude each other: an airborne motor falls, a grounded
            // one snaps, and a floating one does neither.
            applyGravity = !floating && !motor->IsGrounded();
            snapToGround = !floating && motor->IsGrounded();
            // The vertical speed goes back as it came in, which lets gravity add up from frame to
            // frame. Across, the wish replaces the old velocity.
            return Vector3(wish.x, velocity.y, wish.z);
        });
    }
};

MotorRig MakeMotor(const Vector3& feet, float height = HEIGHT) {
    MotorRig rig;
    rig.object = SceneObject::Create("Player");
    // Stays inactive until the capsule has its size, so the components don't wake up with default
    // measures.
    rig.object->SetActive(false);
    rig.object->SetLayer(13);
    rig.controller = rig.object->AddComponent<engine::CharacterController>();
    rig.controller->SetRadius(RADIUS);
    rig.controller->SetHeight(height);
    // Half the height puts the bottom of the capsule at the object's origin. This is what lets the
    // position be given as that of the feet.
    rig.controller->SetCenter(Vector3(0.0f, height * 0.5f, 0.0f));
    rig.motor = rig.object->AddComponent<CharacterControllerMotor>();
    rig.object->SetActive(true);
    // Done once the object is active. The motor adds the controller's skin width to the given
    // height, so the capsule starts slightly above `feet`.
    rig.motor->Teleport(feet, engine::Quat::Identity(), true);
    rig.Walk();
    return rig;
}

engine::BoxCollider* CreateBox(const std::string& name, const Vector3& center, const Vector3& size, int layer = 8,
                               const Quaternion& rotation = engine::Quat::Identity()) {
    SceneObject* object = SceneObject::Create(name);
    object->SetLayer(layer);
    // `center` is the middle of the box and `size` its full extent: a floor 1 m thick needs its
    // centre at -0.5 for a top at 0.
    object->GetTransform().SetPositionAndRotation(center, rotation);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    return box;
}

float Horizontal(const Vector3& v) {
    // Leaves out the vertical part, so falling or snapping to the ground does not count as
    // movement across.
    return std::hypot(v.x, v.z);
}

}  // namespace

class MotorTest : public testing_support::EngineTest {
protected:
    // A floor with a 1 m ledge at z 7 to 9, a tunnel whose ceiling is 1.4 m up at z -10 to -6, and two
    // slopes rising along +Z: 40 degrees at x -3 (from z 5.3), 20 degrees at x -8 (from z 5.2).
    static void BuildCourse() {
        CreateBox("Ground", Vector3(0, -0.5f, 0), Vector3(80, 1, 80), 0);
        CreateBox("Ledge", Vector3(3, 0.5f, 8), Vector3(3, 1, 2), 0);
        CreateBox("Tunnel Ceiling", Vector3(0, 1.55f, -8), Vector3(4, 0.3f, 4), 0);
        // The centres of both slopes are worked out so that the top face meets the ground at z 5.
        // Its height further on is (z - 5) × tan(angle), which the tests use to place a character
        // on it. A negative pitch makes it rise along +Z.
        CreateBox("Steep Slope", Vector3(-3, 1.54534f, 7.61953f), Vector3(4, 1, 6), 0, engine::Quat::Euler(-40, 0, 0));
        CreateBox("Gentle Slope", Vector3(-8, 1.24025f, 9.86947f), Vector3(4, 1, 10), 0,
                  engine::Quat::Euler(-20, 0, 0));
    }

    // Runs frames until the motor is grounded again after losing the ground, at most `frames`.
    void RunUntilLanded(const MotorRig& rig, int frames) {
        bool left = false;
        for (int i = 0; i < frames; ++i) {
            Step();
            left = left || !rig.motor->IsGrounded();
            if (left && rig.motor->IsGrounded()) return;
        }
    }

    EventRecorder rec;
};

TEST_F(MotorTest, WalkingOffTheLedgeLosesTheGroundOnceAndLandsWithTheFallSpeed) {
    BuildCourse();
    MotorRig rig = MakeMotor(Vector3(3, 1, 8));
    // Lets the motor settle on the ledge before the listeners are added, so the recorder holds
    // just the fall.
    Step(10);
    ASSERT_TRUE(rig.motor->IsGrounded());
    rig.motor->GroundedChanged.Add([&](bool grounded) { rec.Record("GroundedChanged", grounded); });
    float lastFallSpeed = 0.0f;
    float impact = -1.0f;
    rig.motor->FallImpact.Add([&](float speed) {
        impact = speed;
        rec.Record("FallImpact");
    });

    rig.wish = Vector3(0, 0, 3);
    bool left = false;
    // Stops at the first frame back on the ground. The cap of 120 frames keeps the loop from
    // running forever if the motor never leaves the ledge or never lands.
    for (int i = 0; i < 120 && !(left && rig.motor->IsGrounded()); ++i) {
        // Read before the step, because landing sets the vertical speed to zero. After the loop
        // this holds the speed of the last airborne frame.
        lastFallSpeed = -rig.motor->SimulatedVelocity().y;
        Step();
        left = left || !rig.motor->IsGrounded();
    }

    // The order matters too: listeners hear that the ground is back before they get the impact
    // speed.
    EXPECT_THAT(rec.Lines(), ElementsAre("GroundedChanged(false)", "GroundedChanged(true)", "FallImpact"));
    // The landing frame falls one more frame of gravity than the frame before it.
    EXPECT_NEAR(impact, lastFallSpeed + 21.0f * FRAME, 1e-3f);
    EXPECT_GT(impact, 4.0f);  // a metre's drop at 21 m/s² lands at about 6.5 m/s
    EXPECT_EQ(rig.motor->SimulatedVelocity().y, 0.0f);
    // The time stamp belongs to the landing, which happened in the frame just run.
    EXPECT_FLOAT_EQ(rig.motor->LastGroundedChangeTime(), engine::Time::GameTime());
    EXPECT_TRUE(CharacterMotorExtensions::Has(rig.motor->CollisionFlags(), engine::CollisionFlags::Below));
}

TEST_F(MotorTest, ForcesReachTheVelocityOnTheNextFrameByTheirMode) {
    struct Case {
        ForceMode mode;
        Vector3 force;
        Vector3 expected;
    };
    const Case cases[] = {
        {ForceMode::Force, {0, 80, 0}, {0, 1, 0}},           // divided by the 80 kg mass
        {ForceMode::Impulse, {40, 0, 0}, {0.5f, 0, 0}},      // likewise
        {ForceMode::VelocityChange, {0, 0, 3}, {0, 0, 3}},   // as given
        {ForceMode::Acceleration, {0, 10, 0}, {0, 0.2f, 0}}, // times the 0.02 s frame
    };
    // High up in an empty scene and floating, so neither gravity nor the ground adds to the
    // velocity under test.
    MotorRig rig = MakeMotor(Vector3(0, 50, 0));
    rig.floating = true;
    for (const Case& c : cases) {
        // Clears what the previous case left behind; otherwise the expected velocities would add
        // up from case to case.
        rig.motor->ResetMotor();
        Step(1, 0.02f);
        rig.motor->AddForce(c.force, c.mode, true);
        // The force is only stored by now. The step below, exactly 0.02 s long, turns it into
        // velocity: 10 × 0.02 = 0.2 for the acceleration.
        EXPECT_EQ(rig.motor->SimulatedVelocity(), Vector3(0.0f)) << static_cast<int>(c.mode);
        Step(1, 0.02f);
        const Vector3 v = rig.motor->SimulatedVelocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << static_cast<int>(c.mode);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << static_cast<int>(c.mode);
        EXPECT_NEAR(v.z, c.expected.z, 1e-5f) << static_cast<int>(c.mode);
    }

    rig.motor->ResetMotor();
    // The unknown mode must throw and leave nothing stored, which the zero velocity after one more
    // frame confirms.
    try {
        rig.motor->AddForce(Vector3(1, 1, 1), static_cast<ForceMode>(3), true);
        ADD_FAILURE() << "an unknown mode was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("mode"));
    }
    Step(1, 0.02f);
    EXPECT_EQ(rig.motor->SimulatedVelocity(), Vector3(0.0f));
}

TEST_F(MotorTest, HeightChangesMoveTheCentreAndTellListenersOnlyBeyondTheTolerance) {
    CreateBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    MotorRig rig = MakeMotor(Vector3(0, 0, 0));
    rig.motor->HeightChanged.Add([&](float h) { rec.Record("HeightChanged", h); });

    EXPECT_FLOAT_EQ(rig.motor->DefaultHeight(), HEIGHT);
    // A change of 9 mm either way is ignored altogether: no event is raised and the height stays
    // at 1.8 m, so small steps cannot creep.
    rig.motor->SetHeight(HEIGHT + 0.009f);
    rig.motor->SetHeight(HEIGHT - 0.009f);
    EXPECT_TRUE(rec.Lines().empty());
    EXPECT_FLOAT_EQ(rig.motor->Height(), HEIGHT);

    rig.motor->SetHeight(CROUCH_HEIGHT);
    EXPECT_THAT(rec.Lines(), ElementsAre("HeightChanged(1)"));
    EXPECT_FLOAT_EQ(rig.controller->Height(), CROUCH_HEIGHT);
    // The centre moves to half the new height, 1.0 / 2, which keeps the feet where they were.
    EXPECT_EQ(rig.controller->Center(), Vector3(0, 0.5f, 0));

    // A height that is not finite is refused with one line; nobody hears of it.
    for (const float bad : {NaN, INF, -INF}) {
        // Cleared for each value, so the count below belongs to one refusal. CanSetHeight says no
        // without logging.
        log.Clear();
        EXPECT_FALSE(rig.motor->CanSetHeight(bad));
        rig.motor->SetHeight(bad);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << bad;
        EXPECT_TRUE(log.Contains("SetHeight refuses a value that is not finite", engine::LogLevel::Error));
    }
    EXPECT_THAT(rec.Lines(), ElementsAre("HeightChanged(1)"));
    EXPECT_FLOAT_EQ(rig.controller->Height(), CROUCH_HEIGHT);
    EXPECT_EQ(rig.controller->Center(), Vector3(0, 0.5f, 0));
}

TEST_F(MotorTest, UnderTheLowCeilingTheCapsuleMayShrinkButNotStandUp) {
    BuildCourse();
    // The ceiling here hangs 1.4 m above the feet, while the second rig at z 3 has nothing above
    // it.
    MotorRig inside = MakeMotor(Vector3(0, 0, -8), CROUCH_HEIGHT);
    MotorRig outside = MakeMotor(Vector3(0, 0, 3), CROUCH_HEIGHT);
    Step(5);

    // Shrinking and a change of 5 mm are allowed even under the ceiling. Standing up to 1.8 m
    // would put the head 0.4 m into it.
    EXPECT_TRUE(inside.motor->CanSetHeight(0.8f));
    EXPECT_TRUE(inside.motor->CanSetHeight(CROUCH_HEIGHT + 0.005f));
    EXPECT_FALSE(inside.motor->CanSetHeight(HEIGHT));
    EXPECT_TRUE(outside.motor->CanSetHeight(HEIGHT));
}

TEST_F(MotorTest, SlideVelocityGrowsOnSteepGroundAndDiesAwayOnGentleGround) {
    BuildCourse();
    // Half way up the 40° slope, standing still: only the slide moves the velocity across.
    MotorRig rig = MakeMotor(Vector3(-3, 2 * std::tan(glm::radians(40.0f)) + 0.15f, 7));
    // The surface at z 7 is 2 × tan 40° = 1.68 m up. The extra 0.15 m is needed because a round
    // bottom of 0.35 m radius rests with its lowest point 0.35 × (1 / cos 40° - 1) = 0.11 m above
    // the slope.
    Step(3);
    ASSERT_TRUE(rig.motor->IsGrounded());
    EXPECT_NEAR(rig.motor->GroundSurfaceAngle(), 40.0f, 0.5f);
    float previous = Horizontal(rig.motor->SimulatedVelocity());
    for (int i = 0; i < 20; ++i) {
        Step();
        const float now = Horizontal(rig.motor->SimulatedVelocity());
        // The slide has to gain speed in each of the 20 frames; reaching some speed in the end is
        // not enough.
        EXPECT_GT(now, previous) << "frame " << i;
        previous = now;
    }
    EXPECT_LT(rig.motor->SimulatedVelocity().z, 0.0f);  // downhill

    // Onto the 20° slope with the slide velocity kept.
    rig.motor->Teleport(Vector3(-8, 3 * std::tan(glm::radians(20.0f)) + 0.1f, 8), engine::Quat::Identity(), false);
    // The teleport kept the slide velocity, so these frames show it dying away on the gentler
    // ground and not a motor that started at rest.
    Step(60);
    EXPECT_NEAR(rig.motor->GroundSurfaceAngle(), 20.0f, 0.5f);
    EXPECT_LT(Horizontal(rig.motor->SimulatedVelocity()), 1e-4f);
}

TEST_F(MotorTest, WalkingUpASlopeIsSlowedByTheCurveAndWalkingDownIsNot) {
    BuildCourse();
    MotorRig rig = MakeMotor(Vector3(-8, 3 * std::tan(glm::radians(20.0f)) + 0.1f, 8));
    // The curve falls from 1 to 0.5 over the range 0 to 1, and the ground angle is fed in as a
    // share of 45 degrees: 20 / 45 = 0.44 gives a multiplier of about 0.78.
    rig.motor->SetSlopeSpeedMod(engine::AnimationCurve::Linear(0, 1, 1, 0.5f));
    rig.wish = Vector3(0, 0, 2);
    Step(5);
    EXPECT_NEAR(rig.motor->GetSlopeSpeedMultiplier(), 1.0f - 0.5f * 20.0f / 45.0f, 0.01f);
    // Same slope, other direction: downhill the curve is not applied and the multiplier is exactly
    // 1.
    rig.wish = Vector3(0, 0, -2);
    Step(5);
    EXPECT_EQ(rig.motor->GetSlopeSpeedMultiplier(), 1.0f);
}

TEST_F(MotorTest, TeleportKeepsOnlyTheYawAndLiftsBySkinWidth) {
    MotorRig rig = MakeMotor(Vector3(0, 10, 0));
    // Ten frames of free fall give the motor a speed and an airborne state, both of which the
    // teleport has to clear.
    Step(10);
    ASSERT_FALSE(rig.motor->IsGrounded());
    rig.motor->Teleported.Add([&] { rec.Record("Teleported"); });

    // The pitch of 30 and the roll of 15 must be dropped so that the capsule stays upright.
    // Passing true also resets the velocity.
    rig.motor->Teleport(Vector3(4, 1, -2), engine::Quat::Euler(30, 90, 15), true);

    EXPECT_THAT(rec.Lines(), ElementsAre("Teleported"));
    const Vector3 position = rig.object->GetTransform().Position();
    EXPECT_NEAR(position.y, 1.0f + rig.controller->SkinWidth(), 1e-5f);
    EXPECT_NEAR(position.x, 4.0f, 1e-5f);
    const Vector3 euler = rig.object->GetTransform().EulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 90.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    EXPECT_EQ(rig.motor->SimulatedVelocity(), Vector3(0.0f));
    // There is no floor in this scene and no frame has run: a teleport with a reset reports the
    // motor as grounded by itself.
    EXPECT_TRUE(rig.motor->IsGrounded());
    EXPECT_TRUE(rig.controller->Enabled());
}

TEST_F(MotorTest, TurnSpeedIsTheShortestAngleBetweenFrames) {
    struct Case {
        float from, to, expected;
    };
    // Crossing north counts the short way round, so 359 to 1 is 2 degrees and not 358. The largest
    // possible result is 180.
    const Case cases[] = {{359, 1, 2}, {1, 359, 2}, {10, 50, 40}, {90, 270, 180}, {200, 200, 0}};
    CreateBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    MotorRig rig = MakeMotor(Vector3(0, 0, 0));
    for (const Case& c : cases) {
        rig.object->GetTransform().SetEulerAngles(Vector3(0, c.from, 0));
        // The first step makes `from` the remembered yaw, and the second measures the turn away
        // from it. The result is in degrees per frame and is not divided by the frame time.
        Step();
        rig.object->GetTransform().SetEulerAngles(Vector3(0, c.to, 0));
        Step();
        EXPECT_NEAR(rig.motor->TurnSpeed(), c.expected, 1e-3f) << c.from << " to " << c.to;
    }
}

TEST_F(MotorTest, WalkingIntoALooseBodyPushesItAcross) {
    struct Case {
        const char* name;
        bool kinematic;
        int layer;
        bool pushed;
    };
    const Case cases[] = {
        {"loose", false, 0, true},
        {"kinematic", true, 0, false},
        {"outside the mask", false, 13, false},
    };
    for (const Case& c : cases) {
        // The old runtime has to be gone before the next is built. Assigning the new one directly
        // would construct it while the old one still lives.
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        CreateBox("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
        engine::BoxCollider* box = CreateBox("Box", Vector3(2, 0.5f, 0), Vector3(1, 1, 1), c.layer);
        auto* body = box->GetSceneObject().AddComponent<engine::Rigidbody>();
        body->SetMass(5.0f);  // light enough for a 1 N·s push a frame to beat its friction
        body->SetIsKinematic(c.kinematic);
        MotorRig rig = MakeMotor(Vector3(0, 0, 0));
        // From the capsule's edge at 0.35 to the box's face at 1.5 is 1.15 m, or about 0.6 s at
        // this speed, which leaves some 0.9 s of pushing.
        rig.wish = Vector3(2, 0, 0);
        Simulate(1.5f);
        const Vector3 moved = box->GetTransform().Position() - Vector3(2, 0.5f, 0);
        if (c.pushed) {
            EXPECT_GT(moved.x, 0.05f) << c.name;
        } else {
            EXPECT_LT(std::abs(moved.x), 1e-3f) << c.name;
        }
        // The push must go along the walk: the box may neither drift sideways nor be lifted or
        // pressed into the floor.
        EXPECT_LT(std::abs(moved.z), 0.05f) << c.name;
        EXPECT_LT(std::abs(moved.y), 0.01f) << c.name;
    }
}

TEST_F(MotorTest, SavedStateRoundTripsThroughASaveArchive) {
    CreateBox("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    MotorRig rig = MakeMotor(Vector3(3, 0, 4));
    rig.wish = Vector3(1, 0, 2);
    Step(10);
    // Height and yaw change after the last frame, so the save has to take the present values and
    // not those of the last step.
    rig.motor->SetHeight(CROUCH_HEIGHT);
    rig.object->GetTransform().SetEulerAngles(Vector3(0, 120, 0));

    engine::ArchiveWriter writer;
    writer.WriteRecord(rig.motor->SaveMembers().get());
    engine::ArchiveReader reader(writer.Bytes());
    const std::unique_ptr<engine::SaveRecord> record = reader.ReadRecord();
    // Fatal on purpose, since the record is dereferenced below. It also checks that the reader
    // brings back the motor's own record type.
    ASSERT_NE(dynamic_cast<CharacterControllerMotor::SaveData*>(record.get()), nullptr);

    MotorRig other = MakeMotor(Vector3(-5, 0, -5));
    // The listeners are added after the rig is made, so its first teleport is not recorded.
    other.motor->HeightChanged.Add([&](float h) { rec.Record("HeightChanged", h); });
    other.motor->Teleported.Add([&] { rec.Record("Teleported"); });
    other.motor->LoadMembers(*record);

    // The height is restored before the character is placed, and both happen inside LoadMembers
    // without a frame.
    EXPECT_THAT(rec.Lines(), ElementsAre("HeightChanged(1)", "Teleported"));
    EXPECT_FLOAT_EQ(other.motor->Height(), CROUCH_HEIGHT);
    EXPECT_EQ(other.controller->Center(), Vector3(0, 0.5f, 0));
    EXPECT_EQ(other.motor->Velocity(), rig.motor->Velocity());
    EXPECT_EQ(other.motor->SimulatedVelocity(), rig.motor->SimulatedVelocity());
    EXPECT_TRUE(other.motor->IsGrounded());
    const Vector3 saved = rig.object->GetTransform().Position();
    const Vector3 loaded = other.object->GetTransform().Position();
    EXPECT_NEAR(loaded.x, saved.x, 1e-4f);
    // Loading places the character as a teleport does and so lifts it by one more skin width above
    // the saved position.
    EXPECT_NEAR(loaded.y, saved.y + other.controller->SkinWidth(), 1e-4f);
    EXPECT_NEAR(loaded.z, saved.z, 1e-4f);
    EXPECT_NEAR(other.object->GetTransform().EulerAngles().y, 120.0f, 1e-2f);
}

TEST_F(MotorTest, LoadingRefusesAValueThatIsNotFiniteOrAHeightBelowTheCapsulesWidthFieldByField) {
    CreateBox("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    using Data = CharacterControllerMotor::SaveData;
    struct Case {
        const char* field;
        void (*spoil)(Data&);
    };
    // Each entry spoils one field of an otherwise good record, so the remaining fields show
    // whether loading carried on past the bad one.
    const Case cases[] = {
        {"Height", [](Data& d) { d.Height = NaN; }},
        {"Height", [](Data& d) { d.Height = INF; }},
        {"Height", [](Data& d) { d.Height = 0.6f; }},  // under 2 × 0.35
        {"Velocity", [](Data& d) { d.Velocity.y = NaN; }},
        {"SimulatedVelocity", [](Data& d) { d.SimulatedVelocity.x = -INF; }},
        {"Position", [](Data& d) { d.Position.z = NaN; }},
        {"Rotation", [](Data& d) { d.Rotation.w = NaN; }},
    };
    for (const Case& c : cases) {
        MotorRig rig = MakeMotor(Vector3(0, 0, 0));
        rig.object->GetTransform().SetEulerAngles(Vector3(0, 30, 0));
        // The values differ from the state of the new rig, which stands 1.8 m tall at the origin
        // with a yaw of 30. A field that was not loaded can therefore be told from one that was.
        auto fill = [](Data& good) {
        good.Height = CROUCH_HEIGHT;
        good.Velocity = Vector3(1, 0, 0);
        good.SimulatedVelocity = Vector3(0, 0, 2);
        good.Position = Vector3(5, 0, 5);
        good.Rotation = engine::Quat::Euler(0, 90, 0);
        good.IsGrounded = false;
        };
        Data good, bad;
        fill(good);
        fill(bad);
        c.spoil(bad);
        const Vector3 before = rig.object->GetTransform().Position();
        log.Clear();

        rig.motor->LoadMembers(bad);

        const std::string field = c.field;
        EXPECT_TRUE(log.Contains("the saved " + field, engine::LogLevel::Warning)) << field;
        // A refused field is left at what the rig had, here its full height, while a refusal
        // elsewhere still lets the crouch height through.
        EXPECT_FLOAT_EQ(rig.motor->Height(), field == "Height" ? HEIGHT : CROUCH_HEIGHT) << field;
        EXPECT_EQ(rig.motor->Velocity(), field == "Velocity" ? Vector3(0.0f) : good.Velocity) << field;
        EXPECT_EQ(rig.motor->SimulatedVelocity(), field == "SimulatedVelocity" ? Vector3(0.0f) : good.SimulatedVelocity)
            << field;
        const Vector3 position = rig.object->GetTransform().Position();
        // With a refused position the rig stays exactly where it was, without a second lift by the
        // skin width.
        const Vector3 expected = field == "Position" ? before : good.Position + Vector3(0, rig.controller->SkinWidth(), 0);
        EXPECT_NEAR(glm::distance(position, expected), 0.0f, 1e-4f) << field;
        EXPECT_NEAR(rig.object->GetTransform().EulerAngles().y, field == "Rotation" ? 30.0f : 90.0f, 1e-2f) << field;
        EXPECT_FALSE(rig.motor->IsGrounded()) << field;
        // The step gives the engine a frame to carry out the destruction before the next case puts
        // a capsule in the same spot.
        engine::Object::Destroy(rig.object);
        Step();
    }
}

TEST_F(MotorTest, WithoutMotionInputNothingMoves) {
    MotorRig rig = MakeMotor(Vector3(0, 10, 0));
    // Without an input there is no gravity either: the motor hangs 10 m up for 30 frames and keeps
    // the grounded state its teleport gave it.
    rig.motor->SetMotionInput(nullptr);
    const Vector3 before = rig.object->GetTransform().Position();
    Step(30);
    EXPECT_EQ(rig.object->GetTransform().Position(), before);
    EXPECT_TRUE(rig.motor->IsGrounded());
}

TEST_F(MotorTest, WithItsControllerGoneTheMotorStandsStillAndMeasuresNoCapsule) {
    MotorRig rig = MakeMotor(Vector3(0, 10, 0));
    rig.wish = Vector3(2, 0, 0);
    Step(3);
    // Removed at once and not at the end of a frame. From here on rig.controller points to a
    // destroyed component and must not be used.
    engine::Object::DestroyImmediate(rig.controller);
    rig.motor->HeightChanged.Add([&](float height) { rec.Record("HeightChanged", height); });
    const Vector3 before = rig.object->GetTransform().Position();

    Step(10);
    EXPECT_EQ(rig.object->GetTransform().Position(), before);
    EXPECT_EQ(rig.motor->Controller(), nullptr);
    // The measures fall back to zero, and no height is accepted, not even a greater one.
    EXPECT_EQ(rig.motor->Height(), 0.0f);
    EXPECT_EQ(rig.motor->Radius(), 0.0f);
    EXPECT_EQ(rig.motor->SlopeLimit(), 0.0f);
    EXPECT_FALSE(rig.motor->CanSetHeight(HEIGHT + 1.0f));
    // Has no effect; the empty recorder at the end of the test proves that no listener was told.
    rig.motor->SetHeight(CROUCH_HEIGHT);
    EXPECT_EQ(rig.motor->GetSlopeSpeedMultiplier(), 1.0f);

    // A save of it loads back without a capsule to resize: the object is still placed.
    rig.motor->Teleport(Vector3(4, 1, -2), engine::Quat::Euler(0, 90, 0), true);
    // Exactly the given position: the skin width belongs to the missing controller, so there is no
    // lift.
    EXPECT_EQ(rig.object->GetTransform().Position(), Vector3(4, 1, -2));
    auto saved = rig.motor->SaveMembers();
    // Moves the object away first, otherwise the load could do nothing and the check would still
    // hold.
    rig.motor->Teleport(Vector3(0, 0, 0), engine::Quat::Identity(), true);
    rig.motor->LoadMembers(*saved);
    EXPECT_EQ(rig.object->GetTransform().Position(), Vector3(4, 1, -2));
    EXPECT_TRUE(rec.Lines().empty());
}

TEST_F(MotorTest, DisablingTheMotorTakesItsCapsuleOutOfTheWorld) {
    MotorRig rig = MakeMotor(Vector3(0, 0, 0));
    rig.motor->SetEnabled(false);
    EXPECT_FALSE(rig.controller->IsInWorld());
    // Teleporting must not switch the capsule back on while the motor is disabled; only enabling
    // the motor brings it back into the world.
    rig.motor->Teleport(Vector3(1, 0, 1), engine::Quat::Identity(), false);
    EXPECT_FALSE(rig.controller->Enabled());
    rig.motor->SetEnabled(true);
    EXPECT_TRUE(rig.controller->IsInWorld());
}

class MotorEffectsTest : public ContentFolderTest {};

TEST_F(MotorEffectsTest, TheHKeyCancelsEveryVolumeAnimationEvenWithoutMotionInput) {
    content.Resource("Global", R"({"$type": "PostProcessProfile", "settings": [
        {"kind": "Vignette", "active": false, "intensity": {"value": 0.2}}]})");
    content.Resource("Animations/Vignette", R"({"$type": "VignetteAnimation", "_intensity": {"_targetValue": 1,
        "_animation": [[0, 0, 1, 1], [1, 1, 1, 1]]}})");
    content.Resource("Profiles/Held", R"({"$type": "VolumeAnimationProfile", "_mode": 2,
        "_animations": ["Animations/Vignette"]})");
    // Needed before the next line, which dereferences the instance.
    PostProcessingManager::CreateInstance();
    PostProcessingManager& manager = *PostProcessingManager::Instance();
    SceneObject* volume = SceneObject::Create("Volume");
    // Inactive while it is put together, so the volume already has its profile when its components
    // wake up.
    volume->SetActive(false);
    volume->AddComponent<engine::PostProcessVolume>()->profile = engine::Resources::Load<engine::PostProcessProfile>("Global");
    volume->AddComponent<GlobalVolume>();
    volume->SetActive(true);

    MotorRig rig = MakeMotor(Vector3(0, 0, 0));
    // Takes away what drives the motor's movement; the key must still be handled in this state.
    rig.motor->SetMotionInput(nullptr);
    manager.PlayAnimation(*rig.motor, *engine::Resources::Load<VolumeAnimationProfile>("Profiles/Held"));
    Step(40);
    // The animation has to be running after 40 frames, or its absence after the key press would
    // prove nothing.
    ASSERT_TRUE(manager.AnimPlayers()[0].IsActive());

    // The injected key is noticed in the frame that follows, hence the step before the check.
    engine::Input::InjectKey(engine::Key::H, true);
    Step();
    EXPECT_FALSE(manager.AnimPlayers()[0].IsActive());
}
