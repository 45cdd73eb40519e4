#include <gtest/gtest.h>

#include <memory>

#include "character/Camera/ILookHandlerCC.h"
#include "character/Motion/CameraRecoilMotion.h"
#include "engine/Core/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"

using engine::SceneObject;
using engine::Vector2;

namespace {

// A look handler whose look delta the test sets, and which keeps the additive input it is handed.
class StubLookHandler : public SceneBehaviour, public ILookHandlerCC {
public:
    Vector2 lookDelta{0.0f};
    LookHandlerInputDelegate additive;

    Vector2 ViewAngles() const override { return Vector2(0.0f); }
    Vector2 LookInput() const override { return Vector2(0.0f); }
    Vector2 LookDelta() const override { return lookDelta; }
    void SetLookInput(LookHandlerInputDelegate) override {}
    void SetAdditiveLookInput(LookHandlerInputDelegate input) override { additive = std::move(input); }
};

// Stiff and critically damped, so the offset follows the blend closely at 5 ms frames.
constexpr SpringSettings STIFF{200.0f, 10000.0f, 1.0f, 1.0f};
constexpr SpringSettings RECOVERY{20.0f, 100.0f, 1.0f, 1.0f};
constexpr float FRAME_SECONDS = 0.005f;

}  // namespace

class CameraRecoilMotionTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        SceneObject* root = SceneObject::Create("player");
        root->SetActive(false);
        character = root->AddComponent<testing_support::PointCharacter>();
        look = root->AddComponent<StubLookHandler>();
        root->SetActive(true);
        recoil = std::make_unique<CameraRecoilMotion>(*character);
        recoil->SetRecoilSprings(STIFF, RECOVERY);
    }
    // One frame of the look handler asking for its additive input.
    Vector2 Frame() {
        Step(1, FRAME_SECONDS);
        return look->additive ? look->additive() : Vector2(0.0f);
    }
    // Frames until the recoil stops (at most ten seconds); the last offset it gave before that.
    Vector2 RunToStop() {
        Vector2 last(0.0f);
        for (int i = 0; i < 2000 && recoil->RecoilActive(); ++i) {
            const Vector2 offset = Frame();
            if (recoil->RecoilActive()) last = offset;
        }
        EXPECT_FALSE(recoil->RecoilActive());
        return last;
    }

    testing_support::PointCharacter* character = nullptr;
    StubLookHandler* look = nullptr;
    std::unique_ptr<CameraRecoilMotion> recoil;
};

TEST_F(CameraRecoilMotionTest, AnUpwardKickBlendsInHoldsThenRecoversByWhatThePlayerLeft) {
    struct Case {
        Vector2 counterPerFrame;  // the player's look delta during the first four frames
        Vector2 recoversTo;
    };
    for (const Case& c : {Case{{0, 0}, {0, 0}}, Case{{0.25f, 0.075f}, {-1, -0.3f}},
                          // Pulling further up counts for nothing; the yaw taken back is at most half the kick's.
                          Case{{-0.25f, 0.5f}, {0, -0.5f}}}) {
        SCOPED_TRACE(testing::Message() << c.counterPerFrame.x << ", " << c.counterPerFrame.y);
        recoil->AddRecoil({-2, 1}, 0.1f);
        ASSERT_TRUE(look->additive) << "a recoil hands the look handler its offset";

        Vector2 offset(0.0f);
        for (int frame = 1; frame <= 26; ++frame) {  // 0.13 s: blended in at 0.1 s, held to 0.135 s
            look->lookDelta = frame <= 4 ? c.counterPerFrame : Vector2(0.0f);
            offset = Frame();
            EXPECT_FALSE(recoil->RecoveryActive()) << frame;
        }
        EXPECT_NEAR(offset.x, -2, 0.1f);
        EXPECT_NEAR(offset.y, 1, 0.1f);
        for (int frame = 0; frame < 4; ++frame) Frame();
        EXPECT_TRUE(recoil->RecoveryActive());

        const Vector2 last = RunToStop();
        EXPECT_NEAR(last.x, c.recoversTo.x, 0.01f);
        EXPECT_NEAR(last.y, c.recoversTo.y, 0.01f);
        EXPECT_FALSE(look->additive) << "a stopped recoil withdraws its offset";
    }
}

TEST_F(CameraRecoilMotionTest, CounteringMoreThanTheKickStopsTheRecoilAtOnce) {
    recoil->AddRecoil({-2, 0}, 0.1f);
    look->lookDelta = {1, 0};
    for (int frame = 0; frame < 3; ++frame) Frame();
    look->lookDelta = {0, 0};
    Vector2 offset(1.0f);
    while (recoil->RecoilActive() && !recoil->RecoveryActive()) offset = Frame();
    EXPECT_FALSE(recoil->RecoilActive());
    EXPECT_EQ(offset, Vector2(0.0f));
    EXPECT_FALSE(look->additive);
}

TEST_F(CameraRecoilMotionTest, KicksStackAndADownwardOneIsHeldUntilStopped) {
    recoil->AddRecoil({1, 0.5f}, 0.1f);
    recoil->AddRecoil({1, -0.5f}, 0.1f);
    Vector2 offset(0.0f);
    for (int frame = 0; frame < 200; ++frame) offset = Frame();  // a second
    EXPECT_TRUE(recoil->RecoilActive());
    EXPECT_FALSE(recoil->RecoveryActive());
    EXPECT_NEAR(offset.x, 2, 1e-3f);
    EXPECT_NEAR(offset.y, 0, 1e-3f);

    recoil->OnRecoilStop();
    EXPECT_FALSE(look->additive);
    EXPECT_EQ(recoil->GetRecoil(), glm::vec2(0));
}

TEST_F(CameraRecoilMotionTest, AMotionThatGoesMidRecoilTakesItsOffsetAlong) {
    recoil->AddRecoil({-2, 0}, 0.1f);
    Frame();
    recoil.reset();
    EXPECT_FALSE(look->additive) << "the look handler would call into a motion that is gone";

    // Without a look handler nothing counters the kick, and nothing breaks.
    SceneObject* root = SceneObject::Create("npc");
    CameraRecoilMotion lone(*root->AddComponent<testing_support::PointCharacter>());
    lone.AddRecoil({-2, 0}, 0.05f);
    Step(1, FRAME_SECONDS);
    lone.GetRecoil();
    Step(1, FRAME_SECONDS);
    EXPECT_LT(lone.GetRecoil().x, 0.0f);
}
