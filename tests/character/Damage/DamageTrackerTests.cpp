/*
 * Checks the static DamageTracker: which sources it knows, who hears a report, and how it answers
 * misuse. A report goes to the listeners of the source named in its DamageArgs, along with the
 * receiver, the result and the amount. A source has to be registered before listeners or reports
 * are accepted for it, and unregistering it drops its listeners. Misuse leads to a log entry and
 * not to an exception, so the tests read the log.
 */
#include <gtest/gtest.h>

#include <new>

#include "character/Damage/DamageTracker.h"
#include "tests/support/EngineTest.h"

using engine::LogLevel;

namespace {
// Both an engine object and a damage source, since the tracker refuses a source that is not an
// engine object. The name turns up in its messages.
struct Source : engine::Object, IDamageSource {
    std::string name;
    explicit Source(std::string n) : name(std::move(n)) {}
    std::string SourceName() const override { return name; }
};
// Only stands in the reports as the one who was hit. The tests pass result and amount to
// RegisterDamage directly, so these methods are not called here.
struct Target : SceneBehaviour, IDamageReceiver {
    ICharacter* Character() const override { return nullptr; }
    DamageResult ReceiveDamage(float) override { return DamageResult::Normal; }
    DamageResult ReceiveDamage(float, const DamageArgs&) override { return DamageResult::Normal; }
};
}  // namespace

// The registrations go with each test's runtime.
class DamageTrackerTest : public testing_support::EngineTest {
protected:
    Source a{"a"}, b{"b"};
};

TEST_F(DamageTrackerTest, ReportsReachTheSourcesListenersInOrder) {
    Target* target = engine::SceneObject::Create("target")->AddComponent<Target>();
    DamageTracker::RegisterSource(&a);
    DamageTracker::RegisterSource(&b);
    std::vector<std::string> calls;
    DamageTracker::AddListener(&a, [&](IDamageReceiver&, DamageResult r, float d, const DamageArgs&) {
        // The result is written as a number: 1 is Critical and 0 is Normal.
        calls.push_back(fmt::format("first {} {}", static_cast<int>(r), d));
    });
    engine::EventToken second = DamageTracker::AddListener(
        &a, [&](IDamageReceiver&, DamageResult, float, const DamageArgs&) { calls.push_back("second"); });
    DamageTracker::RegisterDamage(*target, DamageResult::Critical, -20, DamageArgs(&a));
    DamageTracker::RegisterDamage(*target, DamageResult::Normal, -1, DamageArgs(&b));  // no listeners: nothing
    // The token takes away just this one listener; the first still hears the next report, whose
    // damage type makes no difference.
    DamageTracker::RemoveListener(&a, second);
    DamageTracker::RegisterDamage(*target, DamageResult::Normal, -5, DamageArgs(DamageType::Fire, &a));
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1 -20", "second", "first 0 -5"}));
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(DamageTrackerTest, MisuseIsLoggedAndChangesNothing) {
    Target* target = engine::SceneObject::Create("target")->AddComponent<Target>();
    int called = 0;
    DamageTracker::RegisterSource(&a);
    DamageTracker::AddListener(&a, [&](IDamageReceiver&, DamageResult, float, const DamageArgs&) { ++called; });
    // The repeated registration must be refused and not replace the entry, or the listener added
    // above would be lost.
    DamageTracker::RegisterSource(&a);
    EXPECT_TRUE(log.Contains("Source is already registered, a.", LogLevel::Error));
    DamageTracker::RegisterDamage(*target, DamageResult::Normal, -1, DamageArgs(&a));
    EXPECT_EQ(called, 1);  // the first registration kept its listener

    DamageTracker::RegisterDamage(*target, DamageResult::Normal, -1, DamageArgs::Default);
    EXPECT_TRUE(log.Contains("The damage source is not registered, .", LogLevel::Warning));
    DamageTracker::RegisterDamage(*target, DamageResult::Normal, -1, DamageArgs(&b));
    EXPECT_TRUE(log.Contains("The damage source is not registered, b.", LogLevel::Warning));
    // A token of 0 tells the caller that the listener was not taken.
    EXPECT_EQ(DamageTracker::AddListener(&b, [](IDamageReceiver&, DamageResult, float, const DamageArgs&) {}), 0u);
    DamageTracker::RemoveListener(&b, 1);
    EXPECT_TRUE(log.Contains("The damage source is not registered b.", LogLevel::Warning));
    // Unregistering an unknown source is logged as an error, while reports and listener calls for
    // one are only warnings.
    DamageTracker::UnregisterSource(&b);
    EXPECT_TRUE(log.Contains("Source is not registered, b.", LogLevel::Error));

    DamageTracker::UnregisterSource(&a);
    DamageTracker::RegisterDamage(*target, DamageResult::Normal, -1, DamageArgs(&a));
    DamageTracker::RegisterSource(&a);  // starts again without listeners
    DamageTracker::RegisterDamage(*target, DamageResult::Normal, -1, DamageArgs(&a));
    // Of the reports for this source, only the one made before it was unregistered was heard;
    // registering again did not bring the old listener back.
    EXPECT_EQ(called, 1);
}

TEST_F(DamageTrackerTest, AListenerMayUnregisterItsSourceDuringAReport) {
    Target* target = engine::SceneObject::Create("target")->AddComponent<Target>();
    DamageTracker::RegisterSource(&a);
    int later = 0;
    DamageTracker::AddListener(&a, [&](IDamageReceiver&, DamageResult, float, const DamageArgs&) {
        // This drops the source's listeners while the report is still going through them, so the
        // tracker must keep them usable until it has finished.
        DamageTracker::UnregisterSource(&a);
    });
    DamageTracker::AddListener(&a, [&](IDamageReceiver&, DamageResult, float, const DamageArgs&) { ++later; });
    DamageTracker::RegisterDamage(*target, DamageResult::Normal, -1, DamageArgs(&a));
    EXPECT_FALSE(DamageTracker::IsRegistered(&a));
    EXPECT_EQ(later, 1);  // this report still reaches everyone who listened when it began
}

TEST_F(DamageTrackerTest, ASourceIsKnownByHandleNotByAddress) {
    Target* target = engine::SceneObject::Create("target")->AddComponent<Target>();
    int heard = 0;
    // Two sources, one after the other, in the same storage: the second must not inherit the
    // registration and listeners of the first.
    alignas(Source) unsigned char storage[sizeof(Source)];
    Source* first = new (storage) Source("first");
    DamageTracker::RegisterSource(first);
    DamageTracker::AddListener(first, [&](IDamageReceiver&, DamageResult, float, const DamageArgs&) { ++heard; });
    DamageArgs kept(first);
    // Ends the object without unregistering it and without giving up the storage, so its
    // registration is left behind for the next object at this address.
    first->~Source();
    // DamageArgs notices that its source has died, so arguments kept for later don't lead to a
    // dead object.
    EXPECT_FALSE(kept.Source);

    Source* second = new (storage) Source("second");
    EXPECT_FALSE(DamageTracker::IsRegistered(second));
    DamageTracker::RegisterDamage(*target, DamageResult::Normal, -1, DamageArgs(second));
    EXPECT_TRUE(log.Contains("The damage source is not registered, second.", LogLevel::Warning));
    DamageTracker::RegisterSource(second);
    DamageTracker::RegisterDamage(*target, DamageResult::Normal, -1, DamageArgs(second));
    EXPECT_EQ(heard, 0);
    // Has to come before the destructor call, while the source can still be identified.
    DamageTracker::UnregisterSource(second);
    second->~Source();

    // Lacks the engine::Object base, so there is no handle by which the tracker could know it.
    struct Plain : IDamageSource {
        std::string SourceName() const override { return "plain"; }
    } plain;
    DamageTracker::RegisterSource(&plain);
    EXPECT_TRUE(log.Contains("Source is not an engine object, plain.", LogLevel::Error));
    EXPECT_FALSE(DamageTracker::IsRegistered(&plain));
}
