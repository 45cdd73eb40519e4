/*
 * Checks how ShakeEvents hands a shake to its registered receivers: the loss of strength with
 * distance, the radius, which shakes are playable, and how the receiver list is kept. The handlers
 * are scene components that record the multipliers they get, so a test broadcasts and then
 * compares the records. HandlerAt registers them explicitly rather than on enabling, which lets a
 * test add or remove the same one several times.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "character/Camera/IShakeHandler.h"
#include "character/Motion/ShakeEvents.h"
#include "engine/Core/SceneObject.h"
#include "tests/character/Motion/ShakeAssets.h"
#include "tests/support/EngineTest.h"

using engine::SceneObject;

namespace {

// Keeps the strength of every shake it is handed.
class RecordingShakeHandler : public SceneBehaviour, public IShakeHandler {
public:
    std::vector<float> multipliers;
    // Runs in the middle of a broadcast, after the strength is recorded, so a test can change the
    // receiver list there.
    std::function<void()> onShake;

    // Unpacks the data and passes it to the other overload, so both kinds of shake end up in one
    // record.
    void AddShake(const ShakeData& shake, BodyPoint point) override { AddShake(shake.Shake.Get(), shake.Multiplier, point); }
    void AddShake(const ShakeMotionData*, float multiplier, BodyPoint point) override {
        // The broadcasts here name no body point, so the head is what they must default to.
        EXPECT_EQ(point, BodyPoint::Head);
        multipliers.push_back(multiplier);
        if (onShake) onShake();
    }
};

}  // namespace

class ShakeEventsTest : public testing_support::EngineTest {
protected:
    RecordingShakeHandler& HandlerAt(glm::vec3 position) {
        SceneObject* object = SceneObject::Create("listener");
        object->GetTransform().SetPosition(position);
        auto* handler = object->AddComponent<RecordingShakeHandler>();
        ShakeEvents::AddReceiver(handler);
        return *handler;
    }

    std::unique_ptr<ShakeMotionData> shake = motion_testing::MakeRotationShake();
};

TEST_F(ShakeEventsTest, ABroadcastWeakensWithDistanceAndEndsAtTheRadius) {
    const glm::vec3 blast(1, 2, 3);
    struct Case {
        float distance;
        float reached;  // multiplier per unit, or -1 for none
    };
    // Strength falls in a straight line, 1 - distance / 10: at 2.5 it is 0.75. The radius itself
    // is already out of reach.
    const std::vector<Case> cases{{0, 1}, {2.5f, 0.75f}, {5, 0.5f}, {9.99f, 0.001f}, {10, -1}, {12, -1}};
    std::vector<RecordingShakeHandler*> handlers;
    for (const Case& c : cases) handlers.push_back(&HandlerAt(blast + glm::vec3(0, 0, c.distance)));

    for (float radius : {10.0f, -10.0f}) {  // a negative radius counts as its size
        for (auto* h : handlers) h->multipliers.clear();
        // The strength counts by its size too, so -2 arrives as 2 at the centre and as 1.5 at a
        // distance of 2.5.
        ShakeEvents::DoShake(blast, shake.get(), radius, -2.0f);
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].distance);
            if (cases[i].reached < 0) {
                EXPECT_TRUE(handlers[i]->multipliers.empty());
            } else {
                ASSERT_EQ(handlers[i]->multipliers.size(), 1u);
                EXPECT_NEAR(handlers[i]->multipliers[0], 2.0f * cases[i].reached, 1e-4f);
            }
        }
    }

    // Shake data plays only when playable; a global shake reaches everyone at full strength.
    for (auto* h : handlers) h->multipliers.clear();
    ShakeEvents::DoShake(blast, ShakeData(shake.get(), 0.01f), 10.0f);
    ShakeEvents::DoShake(blast, ShakeData(nullptr, 1.0f), 10.0f);
    // This handler stands at the blast, so distance cannot explain the silence: a strength of 0.01
    // and a missing shake are both unplayable.
    EXPECT_TRUE(handlers[0]->multipliers.empty());
    ShakeEvents::DoShake(blast, ShakeData(shake.get(), 0.5f), 10.0f);
    // 0.5 from the data times 0.5 for lying halfway to the radius.
    EXPECT_EQ(handlers[2]->multipliers, std::vector<float>{0.25f});
    ShakeEvents::DoGlobalShake(shake.get(), -3.0f);
    // The last handler, at 12, was beyond the radius above.
    EXPECT_EQ(handlers.back()->multipliers, std::vector<float>{3.0f});
}

TEST_F(ShakeEventsTest, TheListKeepsEveryRegistrationAndDropsOneAtATime) {
    RecordingShakeHandler& twice = HandlerAt({0, 0, 0});
    ShakeEvents::AddReceiver(&twice);
    ShakeEvents::AddReceiver(nullptr);
    // The repeated handler counts twice, the null not at all.
    EXPECT_EQ(ShakeEvents::ReceiverCount(), 2);
    ShakeEvents::DoGlobalShake(shake.get(), 1.0f);
    EXPECT_EQ(twice.multipliers.size(), 2u);

    ShakeEvents::RemoveReceiver(&twice);
    ShakeEvents::DoGlobalShake(shake.get(), 1.0f);
    // Two from the first broadcast and one from this, as one of its two entries is left.
    EXPECT_EQ(twice.multipliers.size(), 3u);
    ShakeEvents::RemoveReceiver(&twice);
    // Removing a handler that is no longer listed has no effect.
    ShakeEvents::RemoveReceiver(&twice);
    EXPECT_EQ(ShakeEvents::ReceiverCount(), 0);

    // A new runtime starts with nobody listening.
    HandlerAt({0, 0, 0});
    // Reset first: assigning directly would build the new runtime while the old one still lived.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_EQ(ShakeEvents::ReceiverCount(), 0);
}

TEST_F(ShakeEventsTest, AHandlerThatLeavesDuringABroadcastSkipsNobody) {
    RecordingShakeHandler& leaving = HandlerAt({0, 0, 0});
    RecordingShakeHandler& next = HandlerAt({0, 0, 0});
    // Removing itself moves the next handler into its place, where a plain loop by index would
    // step over it.
    leaving.onShake = [&] { ShakeEvents::RemoveReceiver(&leaving); };
    ShakeEvents::DoShake({0, 0, 0}, shake.get(), 5.0f, 1.0f);
    EXPECT_EQ(leaving.multipliers.size(), 1u);
    EXPECT_EQ(next.multipliers.size(), 1u);
}
