/*
 * Puts the dependency check, the event log and the status names of CloudApp through their paths. A
 * check is queued, not answered in the call: a test asks, sees that nothing came, steps a frame
 * and reads the answer. Pending checks, logged events and the configured answer belong to the
 * runtime held by the fixture, so a replaced runtime is expected to begin without them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Services/Analytics.h"
#include "engine/Services/CloudApp.h"
#include "tests/engine/Services/ScopedEnvironment.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class CloudAppTest : public testing_support::EngineTest {
protected:
    // The callback writes into a local by reference, so the answer has to arrive in the one Step
    // made before this returns. An empty result means none came, and it compares unequal to any
    // status.
    std::optional<DependencyStatus> Check() {
        std::optional<DependencyStatus> got;
        CloudApp::CheckAndFixDependenciesAsync([&](DependencyStatus s) { got = s; });
        EXPECT_FALSE(got) << "answered inside the call";
        Step();
        return got;
    }
};

}  // namespace

TEST_F(CloudAppTest, TheCheckAnswersFromTheOverrideThenTheEnvironmentThenTheSetting) {
    using D = DependencyStatus;
    struct Case {
        const char* environment;
        std::optional<D> setting;
        std::optional<D> tests;
        D expected;
    };
    // In the fourth row "Unavailable" is no status name, so the setting is used. In the fifth the
    // test override beats a usable environment text.
    const Case cases[] = {
        {nullptr, {}, {}, D::Available},
        {nullptr, D::UnavailableMissing, {}, D::UnavailableMissing},
        {"UnavailableUpdating", D::UnavailableMissing, {}, D::UnavailableUpdating},
        {"Unavailable", D::UnavailableMissing, {}, D::UnavailableMissing},
        {"UnavailableOther", D::UnavailableMissing, D::Available, D::Available},
    };
    for (const Case& c : cases) {
        ScopedEnvironment environment("CAMPER_CLOUD_DEPENDENCIES", c.environment);
        // Setting and override are written in every row, empty ones included, so no row inherits
        // the one before it.
        CloudApp::SetDependencyAnswer(c.setting.value_or(D::Available));
        CloudApp::OverrideDependencyAnswer(c.tests);
        EXPECT_EQ(Check(), c.expected) << (c.environment ? c.environment : "(unset)");
    }
    // From the fourth row alone; the other texts parse.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(CloudAppTest, ACheckStillWaitingWhenTheRuntimeGoesIsDroppedAndTheNextStartsClean) {
    CloudApp::SetDependencyAnswer(DependencyStatus::UnavailableDisabled);
    CloudApp::LogEvent(CloudApp::LOGIN_EVENT);
    bool answered = false;
    CloudApp::CheckAndFixDependenciesAsync([&](DependencyStatus) { answered = true; });
    EXPECT_EQ(CloudApp::PendingCount(), 1u);
    // The old runtime has to be gone before the next is built; assigning directly would construct
    // the second while the first still lives.
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    Step(2);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(CloudApp::LoggedEvents().empty());
    // Available, although UnavailableDisabled was set earlier: that setting went with the old
    // runtime.
    EXPECT_EQ(Check(), DependencyStatus::Available);
}

TEST_F(CloudAppTest, LoggedEventsAreRecordedAndReachAnalytics) {
    CloudApp::LogEvent(CloudApp::LOGIN_EVENT);
    CloudApp::LogEvent("level_up");
    EXPECT_EQ(CloudApp::LoggedEvents(), (std::vector<std::string>{"login", "level_up"}));
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(Analytics::Events().size(), 2u);
    EXPECT_EQ(Analytics::Events()[0].name, "login");
    EXPECT_FALSE(Analytics::Events()[0].value.has_value());
}

TEST(DependencyStatusNames, ParseBackEveryNameAndNothingElse) {
    // Walks the enum by number, so the values must run without gaps and UnavailableOther must stay
    // the last one.
    for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i) {
        const auto status = static_cast<DependencyStatus>(i);
        DependencyStatus parsed = DependencyStatus::Available;
        EXPECT_TRUE(CloudApp::ParseDependencyStatus(CloudApp::DependencyStatusName(status), parsed));
        EXPECT_EQ(parsed, status);
    }
    // A refused text must leave the output argument as it was.
    DependencyStatus untouched = DependencyStatus::UnavailableInvalid;
    for (const char* bad : {"", "available", "Unknown", "Available,"})
        EXPECT_FALSE(CloudApp::ParseDependencyStatus(bad, untouched)) << bad;
    EXPECT_EQ(untouched, DependencyStatus::UnavailableInvalid);
}
