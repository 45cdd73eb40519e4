/*
 * Checks how SocialService answers Init: the callback waits in a queue and runs in a later frame,
 * which Step() brings about. Each test picks the answer through the override, the environment
 * variable or the setting, then calls Init and steps. The service is reached through static calls,
 * so the last test replaces the fixture's runtime to show that waiting callbacks and counts do not
 * carry over.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/Services/SocialService.h"
#include "tests/engine/Services/ScopedEnvironment.h"
#include "tests/support/EngineTest.h"

using namespace engine;

using SocialServiceTest = testing_support::EngineTest;

TEST_F(SocialServiceTest, EachInitAnswersInALaterFrameAndOnlySuccessInitialises) {
    std::vector<bool> got;
    SocialService::OverrideInitAnswer(false);
    SocialService::Init([&](bool ok) { got.push_back(ok); });
    // A second call while the first waits gets an answer of its own.
    SocialService::Init([&](bool ok) { got.push_back(ok); });
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(SocialService::PendingCount(), 2u);
    Step();
    EXPECT_EQ(got, (std::vector<bool>{false, false}));
    EXPECT_FALSE(SocialService::IsInitialized());

    SocialService::OverrideInitAnswer(std::nullopt);
    SocialService::Init([&](bool ok) { got.push_back(ok); });
    EXPECT_FALSE(SocialService::IsInitialized());
    Step();
    EXPECT_EQ(got.back(), true);
    EXPECT_TRUE(SocialService::IsInitialized());
}

TEST_F(SocialServiceTest, InitAnswersFromTheOverrideThenTheEnvironmentThenTheSetting) {
    struct Case {
        const char* environment;
        bool setting;
        std::optional<bool> tests;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, true, {}, true},       {nullptr, false, {}, false},   {"Failure", true, {}, false},
        {"Success", false, {}, true},    {"failure", false, {}, false}, {"Failure", true, true, true},
        {"Success", true, false, false},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that its destructor puts the variable back before the next
        // row.
        ScopedEnvironment environment("CAMPER_SOCIAL_INIT", c.environment);
        SocialService::SetInitAnswer(c.setting);
        SocialService::OverrideInitAnswer(c.tests);
        std::optional<bool> got;
        SocialService::Init([&](bool ok) { got = ok; });
        Step();
        // In the row "Failure", true, true the variable alone would give false, but the override
        // wins and the answer is true.
        EXPECT_EQ(got, c.expected) << (c.environment ? c.environment : "(unset)");
    }
}

TEST_F(SocialServiceTest, AnInitStillWaitingWhenTheRuntimeGoesIsDroppedAndTheNextStartsClean) {
    SocialService::ActivateApp();
    SocialService::ActivateApp();
    EXPECT_EQ(SocialService::ActivationCount(), 2);
    bool answered = false;
    SocialService::Init([&](bool) { answered = true; });
    // The Init is still queued here. Its callback holds a reference to a local, and two frames of
    // the new runtime would expose a late call.
    runtime.reset();
    EXPECT_FALSE(SocialService::IsInitialized());
    runtime = std::make_unique<Runtime>();
    Step(2);
    EXPECT_FALSE(answered);
    EXPECT_EQ(SocialService::ActivationCount(), 0);
    EXPECT_EQ(SocialService::PendingCount(), 0u);
}
