/*
 * Runs the "Boot" scene headless along three paths: a normal start through to the map's payment, a
 * failed sign-in that carries on as a guest, and unavailable cloud services that end the boot. The
 * failures are brought about through environment variables set around a single run. Exit code and
 * printed lines together decide each case.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <sstream>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "tests/app/RunArguments.h"

using testing::HasSubstr;

TEST(BootRun, ServicesSignInCloudCopyAndTheFirstMapsLoadThenItsPaymentsPlayInOrder) {
    std::optional<Options> options = RunArguments({"--scene", "Boot"});
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(*options, out, err), 0) << out.str() << err.str();
    const std::string run = out.str();
    // The amounts have to add up across lines: 100 soft and 3 hard currency at the start, plus the
    // 25 and 1 given, make the 125 and 4 reported after the payment. The loading screen's pattern
    // stands three times because three texts are expected in turn.
    ExpectInOrder(
        run, {"boot: the social service is starting",
              "boot: the cloud services' dependencies are available; analytics logged \"login\"",
              "boot: the platform game services are activated", "boot: signed in as 'Player'",
              "boot: the cloud copy is settled", "boot: launched",
              "boot: player state prepared: .*soft currency 100, hard currency 3",
              "loader: loading 'Pine Forest' \\(scene 1\\)", "loader: the loading screen shows \"[^\"]+\"",
              "loader: the loading screen shows \"[^\"]+\"", "loader: the loading screen shows \"[^\"]+\"",
              "economy: OnSCGiven 25", "economy: OnHCGiven 1",
              "analytics: design event \"LoadScene:Pine Forest\" with [0-9]+\\.[0-9]+",
              "boot: the map 'PineForest' is open",
              "economy: after the map's payment: soft currency 125, hard currency 4",
              "economy: earned in this stay: 75 soft currency, 3 hard currency, 250 experience"});
    EXPECT_THAT(run, testing::Not(HasSubstr("error:")));
}

TEST(BootRun, AFailedSignInPlaysAsAGuestAndUnavailableCloudServicesStopTheBoot) {
    setenv("CAMPER_SIGN_IN", "Canceled", 1);
    std::ostringstream guestOut, guestErr;
    const int guest = RunHeadless(*RunArguments({"--scene", "Boot"}), guestOut, guestErr);
    // Cleared straight after the run, as the environment belongs to the whole process and the next
    // run must sign in normally.
    unsetenv("CAMPER_SIGN_IN");
    // A non-fatal check, so the cloud case below is still tried when the guest case fails.
    EXPECT_EQ(guest, 0) << guestOut.str() << guestErr.str();
    ExpectInOrder(guestOut.str(), {"boot: the sign-in failed; the player plays as a guest", "boot: launched",
                                   "boot: the map 'PineForest' is open"});

    setenv("CAMPER_CLOUD_DEPENDENCIES", "UnavailableOther", 1);
    std::ostringstream out, err;
    const int stopped = RunHeadless(*RunArguments({"--scene", "Boot"}), out, err);
    unsetenv("CAMPER_CLOUD_DEPENDENCIES");
    EXPECT_NE(stopped, 0);
    ExpectInOrder(out.str(),
                  {"notification: \"[^\"]+\" \\(2\\)", "boot: stopped, the cloud services are unavailable"});
    // Stopping has to come before any map load, not merely end in a failing exit code.
    EXPECT_THAT(out.str(), testing::Not(HasSubstr("loader: loading")));
}
