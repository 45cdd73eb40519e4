/*
 * Checks the tween core itself: values over time, delays, loops, owners, the driver that updates
 * tweens each frame, and the pool they come from. Tweens::Get hands out a tween, Play puts it on
 * the active scene's driver and reports the start value at once, and later frames move it. A tween
 * goes back to the pool through Release, or by itself if played with PlayAndRelease. Most tests
 * count callback calls, driver entries or idle tweens after a known number of frames, so the exact
 * frame on which something happens is part of what they verify.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "character/Tweens/Tweens.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Math/Quat.h"
#include "tests/support/EngineTest.h"

using engine::Color;
using engine::LogLevel;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Frames of an eighth of a second add up exactly. A pass that lands exactly on its end completes
// only on the frame after, so passes here last 0.45 s: four frames, the fourth passing the end.
constexpr float EIGHTH = 0.125f;
constexpr float PASS = 0.45f;
// That is 1.25 / 0.45, about 2.78: three frames reach 8.33, and a fourth would give 11.1 and so
// lands on 10.
constexpr float STEP = 10.0f * EIGHTH / PASS;  // how far a 0-to-10 tween moves a frame

// An empty component, used where a tween needs an owner or a routine needs a host.
struct Owner : engine::Behaviour {};

class TweensTest : public testing_support::EngineTest {
protected:
    Owner* MakeOwner(const char* name = "owner") { return engine::SceneObject::Create(name)->AddComponent<Owner>(); }

    // A float tween from 0 to 10 over 1 s that counts its updates and completions.
    ValueTween<float>* Counted(int& updates, int& completions, float duration = 1.0f) {
        // Both callbacks keep references to the caller's counters, so the counters must outlive
        // every call the tween can still make.
        ValueTween<float>* tween = Tweens::Get<float>(0.0f, 10.0f, duration, [&updates](float) { ++updates; });
        tween->SetCompleteCallback([&completions] { ++completions; });
        return tween;
    }
};

TEST_F(TweensTest, AFloatTweenMovesOverItsFramesReportsEachValueAndCompletesOnce) {
    std::vector<float> values;
    int completions = 0;
    ValueTween<float>* tween = Tweens::Get<float>(0.0f, 10.0f, PASS, [&](float v) { values.push_back(v); });
    tween->SetCompleteCallback([&] { ++completions; });
    tween->Play();
    ASSERT_TRUE(tween->IsPlaying());
    // The start is reported inside Play and the fourth frame lands on 10, which makes five values.
    // The fifth frame adds none, because the tween has already completed.
    Step(5, EIGHTH);
    ASSERT_EQ(values.size(), 5u);  // the start, then one value a frame until it lands
    const float expected[] = {0, STEP, 2 * STEP, 3 * STEP, 10};
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-4) << i;
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_EQ(completions, 1);
}

template <class T>
struct Ends {
    T from, to, half;
};

// Plays a 1 s tween of any value type and checks it at 0.5 s and after its end. The caller
// supplies the comparison, since a quaternion needs another measure than plain numbers. The
// callback refers to a local, which works because the tween has finished before the function
// returns.
template <class T, class Near>
void ExpectHalfwayAndEnd(engine::Runtime& runtime, const Ends<T>& ends, Near near) {
    T last{};
    ValueTween<T>* tween = Tweens::Get<T>(ends.from, ends.to, 1.0f, [&](T v) { last = v; });
    tween->Play();
    runtime.RunFrames(4, EIGHTH);
    EXPECT_TRUE(near(last, ends.half));
    runtime.RunFrames(5, EIGHTH);
    EXPECT_TRUE(near(last, ends.to));
    EXPECT_FALSE(tween->IsPlaying());
}

TEST_F(TweensTest, EachValueTypeIsInterpolatedPerComponent) {
    // Works on anything with length() and an index, such as the vectors. Color is first turned
    // into a Vector4 for it.
    auto nearFloats = [](const auto& a, const auto& b) {
        for (int i = 0; i < a.length(); ++i)
            if (std::abs(a[i] - b[i]) > 1e-4f) return false;
        return true;
    };
    ExpectHalfwayAndEnd<float>(*runtime, {2.0f, 4.0f, 3.0f}, [](float a, float b) { return std::abs(a - b) < 1e-4f; });
    ExpectHalfwayAndEnd<Vector2>(*runtime, {{0, 0}, {2, -4}, {1, -2}}, nearFloats);
    ExpectHalfwayAndEnd<Vector3>(*runtime, {{1, 1, 1}, {3, 5, -1}, {2, 3, 0}}, nearFloats);
    ExpectHalfwayAndEnd<Color>(*runtime, {Color::Black, Color(1, 0.5f, 1, 0), Color(0.5f, 0.25f, 0.5f, 0.5f)},
                               [&](const Color& a, const Color& b) { return nearFloats(a.ToVector4(), b.ToVector4()); });
    const Quaternion turned = engine::Quat::Euler(0, 90, 0);
    ExpectHalfwayAndEnd<Quaternion>(*runtime, {engine::Quat::Identity(), turned, engine::Quat::Euler(0, 45, 0)},
                                    [](const Quaternion& a, const Quaternion& b) {
                                        // The length is checked as well as the angle: a plain
                                        // average of these two quaternions would point the right
                                        // way but have a length of only about 0.92.
                                        return engine::Quat::Angle(a, b) < 0.05f && std::abs(glm::length(a) - 1) < 1e-5f;
                                    });
}

TEST_F(TweensTest, OvershootingEasesCarryTheValuePastTheTarget) {
    float highest = 0.0f;
    // Keeps the largest value seen, since the overshoot is over by the time the tween ends and the
    // final value is exactly the target.
    ValueTween<float>* tween = Tweens::Get<float>(0.0f, 1.0f, 1.0f, [&](float v) { highest = std::max(highest, v); });
    tween->SetEase(EaseType::BackOut).Play();
    Step(10, EIGHTH);
    EXPECT_GT(highest, 1.05f);
    EXPECT_FLOAT_EQ(tween->CurrentValue(), 1.0f);
}

TEST_F(TweensTest, CombiningValuesAddsOrComposes) {
    EXPECT_EQ(Tweens::Get<float>(0.0f)->CombineValues(2, 3), 5.0f);
    EXPECT_EQ(Tweens::Get<Vector3>(Vector3(0))->CombineValues({1, 2, 3}, {1, 1, 1}), Vector3(2, 3, 4));
    const Quaternion a = engine::Quat::Euler(0, 30, 0), b = engine::Quat::Euler(0, 60, 0);
    // Turns are composed, not added number by number: 30 and 60 degrees about the same axis make
    // 90.
    EXPECT_LT(engine::Quat::Angle(Tweens::Get<Quaternion>(a)->CombineValues(a, b), engine::Quat::Euler(0, 90, 0)), 0.01f);
}

TEST_F(TweensTest, SetToRestartsFromTheCurrentValueOnlyOnceUnderWay) {
    ValueTween<float>* tween = Tweens::Get<float>(0.0f, 10.0f, 1.0f);
    tween->SetTo(20.0f);
    EXPECT_EQ(tween->FromValue(), 0.0f);  // a fresh tween keeps its start
    tween->Play();
    Step(4, EIGHTH);
    // At 0.5 s the value is 10, halfway from 0 to 20. Retargeting makes that the new start and
    // begins the 1 s again, so four frames later it is at 5 and still playing. With the old clock
    // it would have reached its end by then.
    tween->SetTo(0.0f);  // retargeted in flight: from where it is now, back to 0
    EXPECT_NEAR(tween->FromValue(), 10.0f, 1e-4);
    Step(4, EIGHTH);
    EXPECT_NEAR(tween->CurrentValue(), 5.0f, 1e-4);
    EXPECT_TRUE(tween->IsPlaying());
}

TEST_F(TweensTest, ShortAndOddDurationsFinishAtOnceAndNeverSpreadNaN) {
    struct Case {
        float duration;
        bool refused;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Zero, negative, NaN and minus infinity are accepted without a warning and finish at once.
    // Only plus infinity is refused, as it could never finish.
    for (const Case& c : {Case{0.0f, false}, Case{-5.0f, false}, Case{nan, false}, Case{inf, true}, Case{-inf, false}}) {
        SCOPED_TRACE(c.duration);
        log.Clear();
        int updates = 0, completions = 0;
        // The earlier duration of 0.3 s is longer than the single frame stepped below, so a tween
        // that kept it is still playing and one that took a short duration is not.
        ValueTween<float>* tween = Counted(updates, completions, 0.3f);
        tween->SetDuration(c.duration);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.refused ? 1 : 0);
        EXPECT_TRUE(std::isfinite(tween->Duration()));
        tween->Play();
        Step(1, EIGHTH);
        EXPECT_EQ(tween->IsPlaying(), c.refused);  // a refused duration keeps the 0.3 s there was
        EXPECT_TRUE(std::isfinite(tween->CurrentValue()));
        // The refused tween is still running here. Releasing it takes it off the driver before the
        // counters its callbacks refer to go out of scope.
        Tweens::Release(tween);
    }
}

TEST_F(TweensTest, ATweenWhoseDurationWasNeverSetLandsOnItsTargetAtOnce) {
    float last = -1.0f;
    int completions = 0;
    FloatTween tween;
    tween.SetFrom(1.0f).SetTo(7.0f).SetUpdateCallback([&](float v) { last = v; }).SetCompleteCallback([&] { ++completions; });
    // No frame is stepped in this test: the update, the landing on 7 and the completion all have
    // to happen inside Play.
    tween.Play();
    EXPECT_EQ(last, 7.0f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, SetTimeJumpsClampedAndIgnoresNaN) {
    ValueTween<float>* tween = Tweens::Get<float>(0.0f, 10.0f, 1.0f);
    // The tween is not played, so the value follows from SetTime alone: 0.25 s of 1 s gives 2.5,
    // and 3 s is clamped to the end. NaN leaves the value from the call before.
    tween->SetTime(0.25f);
    EXPECT_FLOAT_EQ(tween->CurrentValue(), 2.5f);
    tween->SetTime(3.0f);
    EXPECT_FLOAT_EQ(tween->CurrentValue(), 10.0f);
    tween->SetTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(tween->CurrentValue(), 10.0f);
}

TEST_F(TweensTest, DelaysOfAHundredthStartAtOnceLongerOnesAfterTheyPass) {
    int updates = 0, completions = 0;
    ValueTween<float>* now = Counted(updates, completions);
    now->Play(nullptr, 0.01f);
    EXPECT_EQ(updates, 1);  // started inside Play
    int laterUpdates = 0, laterCompletions = 0;
    ValueTween<float>* later = Counted(laterUpdates, laterCompletions);
    // The delay of 0.02 s lies between one frame of 1/60 s (0.0167) and two (0.0333), so the start
    // falls on the second frame. While it waits, the tween already counts as playing.
    later->Play(nullptr, 0.02f);
    EXPECT_TRUE(later->IsPlaying());
    EXPECT_EQ(Tweens::SceneTweenHandler()->DelayedCount(), 1u);
    Step(1);  // 1/60 s: not yet past
    EXPECT_EQ(laterUpdates, 0);
    Step(1);  // past: it starts, reporting its start value
    EXPECT_EQ(laterUpdates, 1);
    EXPECT_EQ(later->CurrentValue(), 0.0f);
    Step(1);  // and moves from the next frame
    EXPECT_EQ(laterUpdates, 2);
    EXPECT_GT(later->CurrentValue(), 0.0f);
}

TEST_F(TweensTest, NonFiniteDelaysAreRefusedAndStartAtOnce) {
    for (float delay : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        log.Clear();
        int updates = 0, completions = 0;
        ValueTween<float>* tween = Counted(updates, completions);
        tween->Play(nullptr, delay);
        // One update straight after Play is the start value, which shows that no delay was
        // applied.
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        // Stopped before the loop turns, as its callbacks refer to counters that belong to this
        // round.
        tween->Stop();
    }
    EXPECT_EQ(Tweens::SceneTweenHandler()->DelayedCount(), 0u);
}

TEST_F(TweensTest, LoopsReplayFromTheStartAndPingPongComesBack) {
    struct Case {
        int loops;
        bool pingPong;
        int framesToEnd;  // a pass takes four frames each way
    };
    // The loop count is the number of repeats after the first pass: 2 means three passes of four
    // frames, 12 in all. With ping-pong a pass goes there and back, so 1 repeat makes two round
    // trips of eight frames, 16 in all.
    for (const Case& c : {Case{0, false, 4}, Case{2, false, 12}, Case{0, true, 8}, Case{1, true, 16}}) {
        SCOPED_TRACE(c.loops * 10 + c.pingPong);
        std::vector<float> values;
        int completions = 0;
        ValueTween<float>* tween = Tweens::Get<float>(0.0f, 10.0f, PASS, [&](float v) { values.push_back(v); });
        tween->SetLoop(c.loops, c.pingPong).SetCompleteCallback([&] { ++completions; }).PlayAndRelease();
        // Stopping one frame short and then stepping once pins the end to the exact frame, not
        // merely to some time before it.
        Step(c.framesToEnd - 1, EIGHTH);
        EXPECT_TRUE(tween->IsPlaying());
        Step(1, EIGHTH);
        EXPECT_FALSE(tween->IsPlaying());
        EXPECT_EQ(completions, 1);
        // Index 0 is the start value reported by Play, so index n is the value after n frames.
        EXPECT_NEAR(values[3], 3 * STEP, 1e-4);
        EXPECT_NEAR(values.back(), c.pingPong ? 0.0f : 10.0f, 1e-4);
        if (c.loops > 0 && !c.pingPong) {
            // Index 4 is the landing on 10. The time by which that frame overshot, 0.05 s, is not
            // carried into the next pass, so index 5 is exactly one step.
            EXPECT_NEAR(values[5], STEP, 1e-4);  // second pass from the start
        }
        if (c.pingPong) {
            // Index 4 is 10 and each frame back takes off one step, so index 6 is about 4.44.
            EXPECT_NEAR(values[6], 10 - 2 * STEP, 1e-4);  // on its way back
        }
    }
}

TEST_F(TweensTest, UnscaledTweensPlayWhileTheGameIsPausedScaledOnesWait) {
    engine::Time::SetTimeScale(0.0f);
    ValueTween<float>* scaled = Tweens::Get<float>(0.0f, 1.0f, 0.5f);
    ValueTween<float>* unscaled = Tweens::Get<float>(0.0f, 1.0f, 0.5f);
    ValueTween<float>* delayed = Tweens::Get<float>(0.0f, 1.0f, 0.5f);
    scaled->Play();
    unscaled->Play(nullptr, 0.0f, true);
    // The delay must count unscaled time too. It passes on the second frame, 0.25 s, which leaves
    // three frames for the tween to move in.
    delayed->Play(nullptr, 0.2f, true);
    Step(5, EIGHTH);
    EXPECT_EQ(scaled->CurrentValue(), 0.0f);
    EXPECT_TRUE(scaled->IsPlaying());
    EXPECT_FLOAT_EQ(unscaled->CurrentValue(), 1.0f);
    EXPECT_FALSE(unscaled->IsPlaying());
    EXPECT_GT(delayed->CurrentValue(), 0.0f);
}

TEST_F(TweensTest, PlayingAPlayingTweenKeepsItsOwnerAndItsPlace) {
    Owner* first = MakeOwner("first");
    Owner* second = MakeOwner("second");
    ValueTween<float>* tween = Tweens::Get<float>(0.0f, 10.0f, 1.0f);
    tween->Play(first);
    Step(4, EIGHTH);
    // A second Play on a running tween changes nothing: the owner stays the first, the value stays
    // at 5, and the driver does not list the tween twice.
    tween->Play(second);
    EXPECT_EQ(tween->Parent(), first);
    EXPECT_NEAR(tween->CurrentValue(), 5.0f, 1e-4);
    EXPECT_EQ(Tweens::SceneTweenHandler()->ActiveCount(), 1u);
}

TEST_F(TweensTest, StoppingATweenTheDriverNeverHeldCallsNoCompletion) {
    int completions = 0;
    FloatTween tween;
    tween.SetCompleteCallback([&] { ++completions; });
    tween.Stop();
    // StartUpdate hands the tween to the driver directly, past the handling that Play gives a
    // missing duration, so the driver has to cope with a length of zero.
    Tweens::StartUpdate(&tween);  // driven without a duration: it pins at its end, never NaN
    Step(1, EIGHTH);
    EXPECT_EQ(tween.CurrentValue(), tween.ToValue());
    // The result tells whether the driver held the tween. The first call removes it, so the second
    // finds nothing, and neither counts as a completion.
    EXPECT_TRUE(Tweens::StopUpdate(&tween));
    EXPECT_FALSE(Tweens::StopUpdate(&tween));
    EXPECT_EQ(completions, 0);
}

TEST_F(TweensTest, ATweenDestroyedWhilePlayingLeavesTheDriver) {
    {
        // The tween lives on the stack and the driver lists it when the block ends. It has to
        // leave the driver as it is destroyed, or the frames below would update a dead object.
        FloatTween member;
        member.SetTo(1.0f).SetDuration(1.0f).Play();
        EXPECT_EQ(Tweens::SceneTweenHandler()->ActiveCount(), 1u);
    }
    Step(2);
    EXPECT_EQ(Tweens::SceneTweenHandler()->ActiveCount(), 0u);
}

TEST_F(TweensTest, CancellingAnOwnerStopsItsScaledAndDelayedTweensOnly) {
    Owner* owner = MakeOwner();
    Owner* other = MakeOwner("other");
    int updates = 0, completions = 0;
    Counted(updates, completions)->Play(owner);
    Counted(updates, completions)->Play(owner, 0.5f);
    ValueTween<float>* unscaled = Counted(updates, completions);
    unscaled->Play(owner, 0.0f, true);
    ValueTween<float>* others = Counted(updates, completions);
    others->Play(other);
    Tweens::CancelAllForObject(owner);
    // Cancelling calls the completion callback, once for the running tween and once for the one
    // still waiting. The owner's unscaled tween is not touched, nor is the other owner's.
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(unscaled->IsPlaying());
    EXPECT_TRUE(others->IsPlaying());
    // A null owner matches no owned tween, so this call must not act as a way to cancel
    // everything.
    Tweens::CancelAllForObject(nullptr);
    EXPECT_TRUE(others->IsPlaying());
}

TEST_F(TweensTest, ATweenStopsQuietlyOnceItsOwnerIsDestroyed) {
    for (bool delayed : {false, true}) {
        SCOPED_TRACE(delayed);
        Owner* owner = MakeOwner();
        // The reference turns false when the owner is destroyed, so the update callback can count
        // the calls that come too late.
        const engine::Ref<Owner> alive(owner);
        int callsAfterDeath = 0, completions = 0;
        ValueTween<float>* tween = Tweens::Get<float>(0.0f, 1.0f, 1.0f, [&](float) { callsAfterDeath += !alive; });
        tween->SetCompleteCallback([&] { ++completions; });
        tween->PlayAndRelease(owner, delayed ? 0.2f : 0.0f);
        Step(1, EIGHTH);
        const size_t idle = Tweens::Pool().IdleCount<float>();
        engine::Object::Destroy(&owner->GetSceneObject());
        // With the frame before, this makes 0.5 s. The delay of 0.2 s would have passed, so a
        // delayed tween that forgot to check its owner would start and be noticed.
        Step(3, EIGHTH);
        EXPECT_FALSE(alive);
        EXPECT_EQ(callsAfterDeath, 0);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(Tweens::Pool().IdleCount<float>(), idle + 1);  // released all the same
    }
}

TEST_F(TweensTest, CallbacksMayReleaseStopOrReplayTheirOwnTween) {
    // Released from its own update callback, mid-walk.
    ValueTween<float>* released = Tweens::Get<float>(0.0f, 1.0f, 1.0f);
    released->SetUpdateCallback([&](float v) {
        // Play reports the start value 0 at once; the test on v lets that call pass, so the
        // release happens during a frame, while the driver is walking its tweens.
        if (v > 0.0f) Tweens::Release(released);
    });
    released->Play();
    Step(1, EIGHTH);
    EXPECT_FALSE(released->IsPlaying());
    EXPECT_EQ(Tweens::Pool().IdleCount<float>(), 1u);

    // Replaced its own callback while being called: the old one finishes, the new one runs next.
    int oldCalls = 0, newCalls = 0;
    ValueTween<float>* replaced = Tweens::Get<float>(0.0f, 1.0f, 1.0f);
    replaced->SetUpdateCallback([&, replaced](float) {
        ++oldCalls;
        replaced->SetUpdateCallback([&](float) { ++newCalls; });
    });
    replaced->Play();
    // Play itself makes the one old call, with the start value; both frames then go to the new
    // callback.
    Step(2, EIGHTH);
    EXPECT_EQ(oldCalls, 1);
    EXPECT_EQ(newCalls, 2);
    replaced->Stop();

    // Replayed from its completion callback: a second pass, then back to the pool.
    int completions = 0;
    ValueTween<float>* replayed = Tweens::Get<float>(0.0f, 1.0f, 0.2f);
    replayed->SetCompleteCallback([&, replayed] {
        // Playing from inside the completion works because the tween no longer counts as playing
        // by then. Only the first completion replays, otherwise it would go on for ever.
        if (++completions == 1) replayed->Play();
    });
    const size_t idle = Tweens::Pool().IdleCount<float>();
    replayed->PlayAndRelease();
    // A pass of 0.2 s ends on the second frame, at 0.25 s. The replay uses plain Play, yet the
    // tween still returns to the pool after its second pass: the wish to release it survives the
    // replay.
    Step(2, EIGHTH);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(replayed->IsPlaying());
    Step(2, EIGHTH);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(Tweens::Pool().IdleCount<float>(), idle + 1);

    // Stopped from its own update callback.
    int stoppedCompletions = 0;
    ValueTween<float>* stopped = Tweens::Get<float>(0.0f, 1.0f, 1.0f);
    stopped->SetCompleteCallback([&] { ++stoppedCompletions; });
    stopped->SetUpdateCallback([&](float v) {
        if (v > 0.0f) stopped->Stop();
    });
    stopped->Play();
    // The first frame stops the tween, and stopping a running tween calls its completion. The
    // second frame shows that it is not called again.
    Step(2, EIGHTH);
    EXPECT_FALSE(stopped->IsPlaying());
    EXPECT_EQ(stoppedCompletions, 1);
}

TEST_F(TweensTest, ACallbackThatStopsOtherTweensShiftsNoOneElse) {
    // Five tweens, walked last to first; the middle one stops the two below it (not yet walked),
    // releases the one above it (already walked) and plays a new one. Each survivor moves exactly
    // once a frame, and the walk reaches nothing that left.
    Owner* owner = MakeOwner();
    // Five slots for the tweens made in the loop and a sixth for the one played from inside the
    // callback.
    std::vector<int> updates(6, 0);
    std::vector<ValueTween<float>*> tweens;
    for (int i = 0; i < 5; ++i) {
        ValueTween<float>* tween = Tweens::Get<float>(0.0f, 1.0f, 1.0f, [&updates, i](float) { ++updates[i]; });
        // Only tweens 0 and 1 get the owner, so cancelling for that owner removes exactly the two
        // that the walk has not reached.
        tween->Play(i < 2 ? owner : nullptr);
        tweens.push_back(tween);
    }
    bool done = false;
    tweens[2]->SetUpdateCallback([&](float) {
        ++updates[2];
        if (done) return;
        done = true;
        Tweens::CancelAllForObject(owner);
        Tweens::Release(tweens[3]);
        Tweens::Get<float>(0.0f, 1.0f, 1.0f, [&](float) { ++updates[5]; })->Play();
    });
    // Each Play has already reported a start value, so the counts are cleared to measure the
    // frames alone.
    std::fill(updates.begin(), updates.end(), 0);
    Step(1, EIGHTH);
    EXPECT_EQ(updates, (std::vector<int>{0, 0, 1, 1, 1, 1}));  // the new one reported its start only
    Step(1, EIGHTH);
    // Tweens 0 and 1 never moved, 3 moved once before its release, and 2 and 4 moved in both
    // frames. The new one has its start report and one move.
    EXPECT_EQ(updates, (std::vector<int>{0, 0, 2, 1, 2, 2}));
}

TEST_F(TweensTest, TheDriverBelongsToItsScene) {
    engine::Scene& first = *runtime->ActiveScene();
    int updates = 0, completions = 0;
    ValueTween<float>* kept = Counted(updates, completions);
    kept->Play();
    ValueTween<float>* pooled = Tweens::Get<float>(0.0f, 1.0f, 1.0f);
    pooled->PlayAndRelease();
    TweenHandler* oldDriver = Tweens::SceneTweenHandler();
    EXPECT_EQ(oldDriver->GetSceneObject().Name(), "SceneTweens");
    EXPECT_TRUE(oldDriver->GetSceneObject().HideInHierarchy());

    engine::Scene& second = runtime->CreateScene("second");
    // The driver is looked up through the active scene, so the second scene must be active before
    // the next lookup can give a new driver.
    runtime->SetActiveScene(second);
    runtime->UnloadScene(first);
    TweenHandler* newDriver = Tweens::SceneTweenHandler();
    EXPECT_NE(newDriver, oldDriver);
    Step(3, EIGHTH);
    EXPECT_EQ(updates, 1);                  // nothing drives it now
    EXPECT_TRUE(kept->IsPlaying());         // and nothing finished it
    kept->Play();                           // so playing it again is ignored
    EXPECT_EQ(updates, 1);
    // The old driver is gone, so Stop only clears the playing state and calls no completion. That
    // is what lets the next Play take effect: it reports the start (2), and the frame after it
    // makes 3.
    kept->Stop();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::Pool().IdleCount<float>(), 1u);  // the released one went back
    kept->Play();
    Step(1, EIGHTH);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(Tweens::SceneTweenHandler()->ActiveCount(), 1u);
}

TEST_F(TweensTest, ThePoolReusesReleasedTweensKeepingTheirSettings) {
    ValueTween<float>* first = Tweens::Get<float>(0.0f, 5.0f, 2.0f);
    first->SetEase(EaseType::QuadIn).SetLoop(3, true).SetCompleteCallback([] {});
    Tweens::Release(first);
    // Get with a start value alone sets just that. The ease, the duration of 2 s and the target of
    // 5 are still those of the previous use, so a caller who cares must set them again.
    ValueTween<float>* again = Tweens::Get<float>(1.0f);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Ease(), EaseType::QuadIn);
    EXPECT_EQ(again->Duration(), 2.0f);
    EXPECT_EQ(again->ToValue(), 5.0f);
    ValueTween<float>* set = Tweens::Get<float>(0.0f, 3.0f, 1.0f);  // a new one: the pool is empty
    EXPECT_NE(set, first);
}

TEST_F(TweensTest, ThePoolRefusesDoubleAndForeignReleasesAndKeepsSixteenIdle) {
    ValueTween<Vector2>* tween = Tweens::Get<Vector2>(Vector2(0));
    Tweens::Release(tween);
    tween->Play();  // held on to after its release
    EXPECT_FALSE(tween->IsPlaying());
    Tweens::Release(tween);
    // One error comes from playing the released tween and one from releasing it twice.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    // Had the second release been accepted, the pool would hold the same tween twice and hand it
    // to both of these callers.
    EXPECT_NE(Tweens::Get<Vector2>(Vector2(0)), Tweens::Get<Vector2>(Vector2(0)));

    FloatTween member;
    // This tween lives on the stack. If the pool took it in, it would later hand out a pointer to
    // a dead object, so the release is refused and the idle count stays at 0.
    Tweens::Release<float>(&member);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(Tweens::Pool().IdleCount<float>(), 0u);

    std::vector<ValueTween<Color>*> many;
    // All twenty are taken out before any is released; releasing each in turn would just pass one
    // tween round and never fill the pool.
    for (int i = 0; i < 20; ++i) many.push_back(Tweens::Get<Color>(Color::White));
    for (ValueTween<Color>* t : many) Tweens::Release(t);
    EXPECT_EQ(Tweens::Pool().IdleCount<Color>(), TweenPool::MAX_IDLE);
    Step(1);  // the dropped ones are freed here
    Tweens::Pool().ClearPools();
    EXPECT_EQ(Tweens::Pool().IdleCount<Color>(), 0u);
}

TEST_F(TweensTest, ATweenOfAnUnpooledTypeCannotBeReleased) {
    // Both overrides are needed to have a concrete tween type at all. What matters for the test is
    // the value type int, for which no pool exists.
    struct IntTween final : ValueTween<int> {
        int CombineValues(const int& a, const int& b) const override { return a + b; }
        void OnUpdate(float) override {}
    } tween;
    Tweens::Release<int>(&tween);
    EXPECT_TRUE(log.Contains("there is no pool for tweens of type", LogLevel::Error));
}

TEST_F(TweensTest, PlayAndYieldWaitsForThePlay) {
    Owner* host = MakeOwner();
    bool finished = false;
    ValueTween<float>* tween = Tweens::Get<float>(0.0f, 1.0f, 0.3f);
    // The tween and the flag come in as parameters, not captures, because a coroutine's parameters
    // live in its own frame while captures belong to the lambda object. The flag is a reference,
    // so it must outlive the routine.
    auto wait = [](ValueTween<float>* t, bool& done) -> engine::Routine {
        co_await t->PlayAndYield();
        done = true;
    };
    host->StartRoutine(wait(tween, finished));
    // After two frames 0.25 s of the 0.3 s have passed; the third frame ends the play. The wait
    // also releases the tween, as the idle count at the end shows.
    Step(2, EIGHTH);
    EXPECT_FALSE(finished);
    Step(3, EIGHTH);
    EXPECT_TRUE(finished);
    EXPECT_EQ(Tweens::Pool().IdleCount<float>(), 1u);
}

TEST_F(TweensTest, WithNoOpenSceneNothingPlays) {
    ValueTween<float>* tween = Tweens::Get<float>(0.0f, 1.0f, 1.0f);
    runtime->UnloadSceneImmediate(*runtime->ActiveScene());
    // Without a scene there is no driver to play on. The tween must still go back to the pool at
    // once, since no later frame would release it.
    tween->PlayAndRelease();
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_EQ(Tweens::SceneTweenHandler(), nullptr);
    EXPECT_EQ(Tweens::Pool().IdleCount<float>(), 1u);
}

}  // namespace

TEST_F(TweensTest, ClearAllStopsEveryTweenOnEveryListWithoutCallingThem) {
    Owner* owner = MakeOwner();
    int updates = 0, completions = 0;
    ValueTween<float>* scaled = Counted(updates, completions);
    ValueTween<float>* unscaled = Counted(updates, completions);
    ValueTween<float>* delayed = Counted(updates, completions);
    ValueTween<float>* released = Counted(updates, completions);
    scaled->Play(owner);
    unscaled->Play(owner, 0.0f, true);
    delayed->Play(owner, 0.5f);
    released->PlayAndRelease(owner);
    Step(1, EIGHTH);
    // Taken after a frame of play, so it includes the start reports and the first moves; any later
    // call raises the count above it.
    const int before = updates;

    // Unlike cancelling for an owner, clearing calls no completion. It reaches scaled, unscaled
    // and delayed tweens alike, whoever owns them.
    Tweens::ClearAll();
    for (ValueTween<float>* tween : {scaled, unscaled, delayed}) EXPECT_FALSE(tween->IsPlaying());
    // These 2.5 s are longer than the delay of 0.5 s and the 1 s play together, so a tween left on
    // any list would have updated and completed by now.
    Step(20, EIGHTH);
    EXPECT_EQ(updates, before);
    EXPECT_EQ(completions, 0);
    // Nothing is left on the driver, and a cleared tween plays again when asked.
    scaled->Play(owner);
    Step(1, EIGHTH);
    EXPECT_GT(updates, before);
}
