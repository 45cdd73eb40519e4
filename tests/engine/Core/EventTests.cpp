/*
 * Checks the order and removal rules of Event, above all when callbacks change the event while it
 * is being raised. A removed subscriber is skipped even in the running raise, while an added one
 * waits for the next raise. The callbacks write to a recorder, whose lines show who ran and in
 * which order.
 */
#include <gmock/gmock.h>

#include "engine/Core/Event.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::EventRecorder;

namespace {
struct Listener {
    EventRecorder* rec;
    void OnValue(int v) { rec->Record("listener", v); }
};
}  // namespace

TEST(Event, RaisesInSubscriptionOrderAndRemovesByTokenOrMember) {
    EventRecorder rec;
    Event<int> e;
    Listener listener{&rec};
    EventToken first = e.Add([&](int v) { rec.Record("first", v); });
    e.Add(&listener, &Listener::OnValue);
    e.Add([&](int v) { rec.Record("last", v); });
    e.Raise(1);
    // Removal reports whether something was removed, so a second try with the same member or token
    // gives false.
    EXPECT_TRUE(e.Remove(&listener, &Listener::OnValue));
    EXPECT_FALSE(e.Remove(&listener, &Listener::OnValue));
    EXPECT_TRUE(e.Remove(first));
    EXPECT_FALSE(e.Remove(first));
    e.Raise(2);
    EXPECT_THAT(rec.Lines(), ElementsAre("first(1)", "listener(1)", "last(1)", "last(2)"));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, ChangesDuringARaiseAreSafe) {
    EventRecorder rec;
    Event<> e;
    // Declared ahead of the callbacks, which capture them by reference and read them during the
    // raise, when the tokens have been assigned.
    EventToken second = 0, self = 0;
    self = e.Add([&] {
        rec.Record("self-removing");
        e.Remove(self);
    });
    e.Add([&] {
        rec.Record("removes-second-and-adds");
        e.Remove(second);
        e.Add([&] { rec.Record("added"); });
    });
    second = e.Add([&] { rec.Record("second"); });
    e.Raise();
    EXPECT_THAT(rec.Lines(), ElementsAre("self-removing", "removes-second-and-adds"));
    rec.Clear();
    e.Raise();
    // The second raise adds another "added" subscriber, but that one waits in turn, so the line
    // appears once.
    EXPECT_THAT(rec.Lines(), ElementsAre("removes-second-and-adds", "added"));
}

TEST(Event, ReentrantRaiseAndClearDuringRaise) {
    int depth = 0, calls = 0;
    Event<> e;
    e.Add([&] {
        ++calls;
        // The calls see depth 0, 1 and 2, and the first two raise again, so this callback runs
        // three times. The innermost raise then reaches Clear, which also ends the outer ones; the
        // last callback never runs and calls stays 3.
        if (depth++ < 2) e.Raise();
    });
    e.Add([&] { e.Clear(); });
    e.Add([&] { ++calls; });  // cleared before its turn
    e.Raise();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(e.Empty());
}

// The oldest subscription is stored apart from the rest; order and raise rules must not notice.
TEST(Event, TheFirstSubscriberFollowsTheSameRulesAsTheRest) {
    EventRecorder rec;
    Event<> e;
    EventToken first = 0;
    first = e.Add([&] {
        rec.Record("first");
        e.Remove(first);
        e.Add([&] { rec.Record("added by first"); });
    });
    e.Raise();
    // The subscriber added during the raise must wait even though the first place has just become
    // free.
    EXPECT_THAT(rec.Lines(), ElementsAre("first"));
    rec.Clear();
    e.Add([&] { rec.Record("later"); });
    e.Raise();
    // The one added during the raise is older than "later", so it runs first.
    EXPECT_THAT(rec.Lines(), ElementsAre("added by first", "later"));
    EXPECT_EQ(e.Count(), 2u);
    e.Clear();
    // After Clear the first place is filled anew and has to work as it did at the start.
    e.Add([&] { rec.Record("after clear"); });
    rec.Clear();
    e.Raise();
    EXPECT_THAT(rec.Lines(), ElementsAre("after clear"));
}
