/*
 * These tests feed virtual mouse axes through the look input into the look handler and check the
 * angles it keeps and the pivots it turns. The input hands the handler a callback, which also
 * enables it; each frame the handler scales the reading by an eased sensitivity, adds it to the
 * view angles, clamps the pitch and writes pitch to the head and yaw to the body. A set axis stays
 * set until it is changed, so many tests zero it and run a frame before they measure. Teleports,
 * saved records, switching on and off and missing pivots are covered as well.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "character/Camera/CharacterLookHandler.h"
#include "character/Camera/FPSLookInput.h"
#include "character/Character/Character.h"
#include "character/Damage/HealthManager.h"
#include "engine/Input/TouchControls.h"
#include "engine/Math/Quat.h"
#include "engine/Rendering/Camera.h"
#include "foundation/Input/InputManager.h"
#include "foundation/Options/GraphicsOptions.h"
#include "foundation/Options/InputOptions.h"
#include "tests/character/Movement/StubMotor.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"

using engine::SceneObject;
using engine::TouchControls;
using engine::Transform;
using engine::Vector2;

namespace {

using LookCharacter = testing_support::PointCharacter;

// Signed angles of a rotation about one local axis.
float PitchOf(const Transform& t) {
    // For a turn about x alone, x is the sine and w the cosine of half the angle, so twice the arc
    // tangent gives the angle with its sign: a pitch of 90 has x = w = 0.707, thus 2 × 45. With a
    // second axis mixed in, the result would be wrong.
    return glm::degrees(2.0f * std::atan2(t.LocalRotation().x, t.LocalRotation().w));
}
float YawOf(const Transform& t) {
    // The same for y. Whole turns are not preserved, so the yaw is compared this way only after
    // small turns.
    return glm::degrees(2.0f * std::atan2(t.LocalRotation().y, t.LocalRotation().w));
}

}  // namespace

// A player whose body turns the yaw and whose head, with the camera, turns the pitch; the look input is
// always on unless a test switches it.
class LookHandlerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        InputOptions::CreateInstance();
        GraphicsOptions::CreateInstance();
        // Sensitivity 1 and an option of 80, equal to the camera's 80 below, give a zoom scale of
        // 1, so the sensitivity settles at 1 in tests that change neither.
        InputOptions::Instance()->MouseSensitivity().SetValue(1.0f);
        GraphicsOptions::Instance()->FieldOfView().SetValue(80.0f);
        InputManager::CreateInstance();

        root = SceneObject::Create("player");
        root->SetActive(false);
        root->AddComponent<LookCharacter>();
        motor = root->AddComponent<StubMotor>();
        body = SceneObject::Create("body", &root->GetTransform());
        // The head hangs below the body, so the body's yaw carries it along and the head itself
        // needs to hold just the pitch.
        head = SceneObject::Create("head", &body->GetTransform());
        camera = head->AddComponent<engine::Camera>();
        camera->SetFieldOfView(80.0f);
        handler = root->AddComponent<CharacterLookHandler>();
        // The first pivot takes the pitch (X), the second the yaw (Y).
        handler->SetPivots(&head->GetTransform(), &body->GetTransform());
        handler->SetCamera(camera);
        input = root->AddComponent<FPSLookInput>();
        input->SetEnableMode(InputEnableMode::AlwaysEnabled);
        root->SetActive(true);
        // The input starts, hands its callback over, and the handler starts on the frame after.
        Step(2);
    }
    void TearDown() override {
        // The axes are static and would otherwise stay pushed in the next test.
        TouchControls::ReleaseAll();
        EngineTest::TearDown();
    }
    // Holds both axes at these values in the following frames too; Look(0, 0) lets go.
    static void Look(float x, float y) {
        TouchControls::SetAxis("Mouse X", x);
        TouchControls::SetAxis("Mouse Y", y);
    }

    SceneObject* root = nullptr;
    SceneObject* body = nullptr;
    SceneObject* head = nullptr;
    StubMotor* motor = nullptr;
    engine::Camera* camera = nullptr;
    CharacterLookHandler* handler = nullptr;
    FPSLookInput* input = nullptr;
};

TEST_F(LookHandlerTest, TheLookInputEnablesTheHandlerWhichTurnsBothPivots) {
    EXPECT_TRUE(handler->Enabled());
    Look(0.5f, 0.0f);
    Step(30);
    EXPECT_FLOAT_EQ(handler->LookInput().y, 0.5f) << "x of the input is Mouse Y, y is Mouse X";
    EXPECT_GT(handler->ViewAngles().y, 0.0f);
    EXPECT_NEAR(YawOf(body->GetTransform()), handler->ViewAngles().y, 1e-3f);
    EXPECT_FLOAT_EQ(handler->ViewAngles().x, 0.0f);

    // Taking the callback away disables the handler, just as receiving one enabled it.
    handler->SetLookInput(nullptr);
    EXPECT_FALSE(handler->Enabled());
}

TEST_F(LookHandlerTest, PitchStopsAtTheLimitsWhileYawIsUnbounded) {
    // At 200 degrees a second per unit, the pitch of 1 reaches its limit in well under a second,
    // while the yaw of 3 turns several times round in the 3 s.
    Look(3.0f, 1.0f);
    Simulate(3.0f);
    EXPECT_FLOAT_EQ(handler->ViewAngles().x, -60.0f) << "pushing up looks up, to the upper limit";
    // The delta is what was really added after clamping, not what the input asked for: it is 0 at
    // the limit although the axis is still pushed.
    EXPECT_FLOAT_EQ(handler->LookDelta().x, 0.0f);
    EXPECT_NEAR(PitchOf(head->GetTransform()), -60.0f, 1e-3f);
    EXPECT_GT(handler->ViewAngles().y, 360.0f);
    EXPECT_GT(handler->LookDelta().y, 0.0f);

    // From -60 down to 90 is 150 degrees, which fits easily into 3 s. The limits are not
    // symmetric, so both ends are checked.
    Look(0.0f, -1.0f);
    Simulate(3.0f);
    EXPECT_FLOAT_EQ(handler->ViewAngles().x, 90.0f);
    EXPECT_FLOAT_EQ(handler->ClampAngle(-75.0f), -60.0f);
}

TEST_F(LookHandlerTest, InvertingFlipsOnlyThePitch) {
    for (bool invert : {false, true}) {
        InputOptions::Instance()->InvertMouse().SetValue(invert);
        // Both rounds must start from 0, because the check reads the direction from the sign of
        // the angle.
        handler->ResetView();
        Look(0.2f, 0.2f);
        Step(5);
        // Pushing up gives a negative pitch, so a positive one is expected exactly when the option
        // is on.
        EXPECT_EQ(handler->ViewAngles().x > 0.0f, invert) << invert;
        EXPECT_GT(handler->ViewAngles().y, 0.0f) << invert;
    }
}

TEST_F(LookHandlerTest, AnAdditiveInputTurnsThePivotsButNeverEntersTheViewAngles) {
    // Loading a record is a way to set exact angles without any input, here 5 degrees short of the
    // lower limit.
    auto saved = std::make_unique<CharacterLookHandler::LookHandlerSaveData>();
    saved->ViewAngles = Vector2(85.0f, 10.0f);
    handler->LoadMembers(*saved);
    handler->SetAdditiveLookInput([] { return Vector2(20.0f, 5.0f); });
    Step();
    EXPECT_FLOAT_EQ(handler->ViewAngles().x, 85.0f);
    EXPECT_FLOAT_EQ(handler->ViewAngles().y, 10.0f);
    EXPECT_FLOAT_EQ(handler->LookDelta().x, 0.0f);
    EXPECT_NEAR(PitchOf(head->GetTransform()), 90.0f, 1e-3f) << "85 + 20, clamped by the same limits";
    // 10 + 5; the yaw is added without a limit.
    EXPECT_NEAR(YawOf(body->GetTransform()), 15.0f, 1e-3f);

    handler->SetAdditiveLookInput(nullptr);
    // With the extra input gone the pitch is back at 85 and not at 90: the clamped sum was never
    // stored.
    Step();
    EXPECT_NEAR(PitchOf(head->GetTransform()), 85.0f, 1e-3f);
}

TEST_F(LookHandlerTest, SensitivityEasesTowardsTheOptionScaledByTheCameraZoom) {
    // One frame has run since the start at sensitivity 0: a sixth of the way at 60 frames a second.
    EXPECT_NEAR(handler->Sensitivity(), 1.0f / 6.0f, 1e-5f);
    Simulate(2.0f);
    EXPECT_NEAR(handler->Sensitivity(), 1.0f, 1e-4f);

    // The target becomes 1 × 40 / 80 = 0.5. A frame of 1/60 s covers a sixth of the gap, so the
    // sensitivity drops from 1 to about 0.917.
    camera->SetFieldOfView(40.0f);
    Step();
    EXPECT_NEAR(handler->Sensitivity(), 1.0f - 0.5f / 6.0f, 1e-4f);
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(handler->Sensitivity(), 0.5f) << "a frame of 0.1 s reaches the target at once";

    // The step follows: one frame of 0.1 s at sensitivity 0.5 turns 0.1 × 0.5 × 200 per unit of input.
    Look(1.0f, 0.0f);
    // Gives the new axis value a frame to reach the handler, so that the long frame after it is
    // measured with the full input.
    Step();
    const float before = handler->ViewAngles().y;
    Step(1, 0.1f);
    EXPECT_NEAR(handler->ViewAngles().y - before, 10.0f, 1e-3f);
}

TEST_F(LookHandlerTest, AnOptionFieldOfViewThatIsNoAngleLeavesTheSensitivityUnscaled) {
    GraphicsOptions::Instance()->FieldOfView().SetValue(0.0f);
    camera->SetFieldOfView(80.0f);
    // One frame of 0.1 s takes the easing all the way, so the target itself is read: 80 / 80 = 1.
    // Dividing by the option's 0 would give no usable number.
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(handler->Sensitivity(), 1.0f) << "the default 80 stands in for 0";
}

TEST_F(LookHandlerTest, ATeleportLevelsThePitchAndTakesTheYawFromTheBody) {
    Look(0.0f, 0.5f);
    Step(20);
    // The teleport has to have a pitch to level; starting from 0, the later check would prove
    // nothing.
    ASSERT_LT(handler->ViewAngles().x, 0.0f);
    Look(0.0f, 0.0f);
    Step();
    // Turned by hand, with no frame run before the teleport, since the handler's next update would
    // write its own yaw over it. The teleport passes the identity rotation, so a yaw of 30 can
    // only come from the body.
    body->GetTransform().SetLocalRotation(engine::Quat::Euler(0.0f, 30.0f, 0.0f));
    motor->Teleport(engine::Vector3(5.0f, 0.0f, 0.0f), engine::Quat::Identity(), true);
    EXPECT_FLOAT_EQ(handler->ViewAngles().x, 0.0f);
    EXPECT_NEAR(handler->ViewAngles().y, 30.0f, 1e-3f);

    handler->SetLookInput(nullptr);  // disabled: the teleport subscription is dropped
    motor->Teleport(engine::Vector3(0.0f), engine::Quat::Identity(), true);
    EXPECT_NEAR(handler->ViewAngles().y, 30.0f, 1e-3f);
}

TEST_F(LookHandlerTest, AHandlerStartsFacingTheWayItsCharacterWasPlaced) {
    SceneObject* placed = SceneObject::Create("placed");
    placed->SetActive(false);
    placed->AddComponent<LookCharacter>();
    SceneObject* turned = SceneObject::Create("turned body", &placed->GetTransform());
    // Turned before the character is activated, so the handler meets the rotation when it starts.
    turned->GetTransform().SetLocalRotation(engine::Quat::Euler(0.0f, 120.0f, 0.0f));
    auto* other = placed->AddComponent<CharacterLookHandler>();
    other->SetPivots(&SceneObject::Create("head", &turned->GetTransform())->GetTransform(),
                     &turned->GetTransform());
    placed->SetActive(true);
    // A zero input enables the handler without adding any turn, so the angle can only come from
    // the placement.
    other->SetLookInput([] { return engine::Vector2(0.0f); });
    Step(3);
    EXPECT_NEAR(other->ViewAngles().y, 120.0f, 1e-3f);
    // A handler that started from yaw 0 would have turned the body back by now.
    EXPECT_NEAR(YawOf(turned->GetTransform()), 120.0f, 1e-3f);
}

TEST_F(LookHandlerTest, ResetViewZeroesTheAnglesAndPutsThePivotsOnTheirParentsOrigins) {
    Look(0.3f, 0.3f);
    Step(10);
    // The pivots are moved off their parents' origins first, so the reset of the positions can be
    // seen as well as that of the angles.
    head->GetTransform().SetLocalPosition(engine::Vector3(0.0f, 1.6f, 0.0f));
    body->GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.2f, 0.0f));
    handler->ResetView();
    for (const Vector2& v : {handler->ViewAngles(), handler->LookInput(), handler->LookDelta()})
        EXPECT_EQ(v, Vector2(0.0f));
    for (const SceneObject* pivot : {head, body}) {
        EXPECT_EQ(pivot->GetTransform().LocalPosition(), engine::Vector3(0.0f));
        EXPECT_EQ(pivot->GetTransform().LocalRotation(), engine::Quat::Identity());
    }
}

TEST_F(LookHandlerTest, TheViewAnglesRoundTripAndUnusableRecordsAreRefused) {
    Look(0.4f, 0.2f);
    Step(10);
    Look(0.0f, 0.0f);
    // Lets the released axis reach the handler, so the angles stand still before they are
    // remembered and saved.
    Step();
    const Vector2 angles = handler->ViewAngles();
    std::unique_ptr<engine::SaveRecord> saved = handler->SaveMembers();
    // Zeroes the angles, so that their return can only come from the record.
    handler->ResetView();
    handler->LoadMembers(*saved);
    EXPECT_EQ(handler->ViewAngles(), angles);

    log.Clear();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One component that is not finite is enough to refuse the whole record; the valid 0 beside it
    // is not taken over either.
    for (const Vector2& bad : {Vector2(nan, 0.0f), Vector2(0.0f, inf), Vector2(-inf, nan)}) {
        CharacterLookHandler::LookHandlerSaveData record;
        record.ViewAngles = bad;
        handler->LoadMembers(record);
        EXPECT_EQ(handler->ViewAngles(), angles);
    }
    // A record of another class's type is refused too, but as an error, while each of the three
    // bad angles is a warning.
    HealthManager::SaveData other;
    handler->LoadMembers(other);
    EXPECT_EQ(handler->ViewAngles(), angles);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    Step();
    // A NaN that had slipped in would show up in the head's rotation once a frame has applied the
    // angles.
    EXPECT_TRUE(std::isfinite(PitchOf(head->GetTransform())));
}

TEST_F(LookHandlerTest, ADisabledLookInputReportsNothingAndRunsOneRoutineHoweverOftenItIsEnabled) {
    Look(0.5f, 0.5f);
    Step(5);
    input->SetEnabled(false);
    // The routine still runs while the input is disabled and hands over a zero in this frame; only
    // then is the view expected to hold.
    Step();
    const Vector2 held = handler->ViewAngles();
    Step(20);
    EXPECT_EQ(handler->ViewAngles(), held) << "inside a menu the view holds still";
    EXPECT_EQ(handler->LookInput(), Vector2(0.0f));
    EXPECT_EQ(input->GetInput(), Vector2(0.0f));

    // A frame runs in each state, so every switch has the chance to start a routine of its own.
    for (int i = 0; i < 5; ++i) {
        input->SetEnabled(true);
        Step();
        input->SetEnabled(false);
        Step();
    }
    // The input is disabled at this point and still has its one routine: disabling silences the
    // reading but does not end the loop.
    EXPECT_EQ(input->RunningRoutineCount(), 1u);
    input->SetEnabled(true);
    Step();
    EXPECT_FLOAT_EQ(handler->LookInput().x, 0.5f);

    // Deactivating the object ends the routine; the next enable starts exactly one again.
    root->SetActive(false);
    EXPECT_EQ(input->RunningRoutineCount(), 0u);
    root->SetActive(true);
    // The axes have been held at 0.5 all along, so after the restart the reading comes back
    // without a new Look.
    Step(2);
    EXPECT_EQ(input->RunningRoutineCount(), 1u);
    EXPECT_FLOAT_EQ(handler->LookInput().x, 0.5f);
}

TEST_F(LookHandlerTest, AHandlerWithoutItsPivotsReportsOnceAndTurnsNothing) {
    log.Clear();
    // First both pivots are missing, then only the second.
    for (bool withX : {false, true}) {
        SceneObject* other = SceneObject::Create("other");
        other->SetActive(false);
        other->AddComponent<LookCharacter>();
        SceneObject* pivot = SceneObject::Create("pivot", &other->GetTransform());
        auto* broken = other->AddComponent<CharacterLookHandler>();
        broken->SetPivots(withX ? &pivot->GetTransform() : nullptr, nullptr);
        other->SetActive(true);
        // An input that is not zero, so a handler that went on regardless would show it in its
        // angles or on the pivot.
        broken->SetLookInput([] { return Vector2(1.0f, 1.0f); });
        Step(3);
        EXPECT_EQ(broken->ViewAngles(), Vector2(0.0f));
        EXPECT_EQ(pivot->GetTransform().LocalRotation(), engine::Quat::Identity());
    }
    // One error for each handler, despite three frames and, in the first round, two missing
    // pivots: the X pivot is checked first and its report ends the matter.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("Assign the X Transform in the inspector!"));
    EXPECT_TRUE(log.Contains("Assign the Y Transform in the inspector!"));
}
