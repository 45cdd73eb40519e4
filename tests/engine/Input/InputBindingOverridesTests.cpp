/*
 * Writes damaged binding overrides into the preferences file and checks that loading them is
 * harmless. After each load the file must hold the same bytes, and the overrides must be either
 * untouched or replaced by the usable entries alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Input/InputBindingOverrides.h"
#include "engine/Services/Preferences.h"
#include "tests/support/BadFiles.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::BadFile;

namespace {

class InputBindingOverridesTest : public testing_support::EngineTest {
protected:
    // The overrides as the player's preferences file holds them; gives the file's bytes.
    std::string PutPreference(std::string_view rebinds) {
        const nlohmann::json file = {{InputBindingOverrides::PREFERENCE_KEY, std::string(rebinds)}};
        // The overrides go in as a string value, so the preferences file stays valid JSON however
        // broken they are. Bytes that are not UTF-8 are replaced, since dump() would throw on them
        // by default.
        const std::string bytes = file.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Reload() reads it.
        std::ofstream(Preferences::FilePath(), std::ios::binary) << bytes;
        Preferences::Reload();
        return bytes;
    }
};

TEST_F(InputBindingOverridesTest, NoBadPreferenceStopsTheGameOrChangesThePlayersFile) {
    std::vector<BadFile> texts = testing_support::BadJsonFiles();
    for (BadFile& own : testing_support::FixtureFiles("bindings")) texts.push_back(std::move(own));
    texts.push_back({"an entry nested 100,000 deep",
                     R"({"bindings":[)" + testing_support::NestedJson(100000) +
                         R"(,{"action":"Player/Jump","index":0,"path":"Keyboard/J"}]})"});
    for (const BadFile& bad : texts) {
        SCOPED_TRACE(bad.name);
        const std::string file = PutPreference(bad.bytes);
        InputBindingOverrides::RemoveAll();
        // Every round starts from this one override, so a refused load can be told from one that
        // emptied or replaced the store.
        InputBindingOverrides::Set("Player/Crouch", 0, "Keyboard/C");
        log.Clear();

        const bool loaded = InputBindingOverrides::LoadFromPreferences();
        EXPECT_TRUE(testing_support::BytesKept(Preferences::FilePath(), file));
        if (bad.name == "valid.json") {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(InputBindingOverrides::Count(), 2u);
            EXPECT_TRUE(log.Entries().empty());
            continue;
        }
        // One log entry for each bad text, naming the file, however much is wrong inside it.
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(Preferences::FilePath().string()));
        // Both outcomes are allowed. True means the list was readable, so Player/Crouch gave way
        // to the good entry.
        if (loaded) {
            // Only the unusable entry was skipped.
            ASSERT_EQ(InputBindingOverrides::Count(), 1u);
            EXPECT_EQ(*InputBindingOverrides::Find("Player/Jump", 0), "Keyboard/J");
        } else {
            EXPECT_EQ(*InputBindingOverrides::Find("Player/Crouch", 0), "Keyboard/C") << "nothing changed";
        }
    }
}

}  // namespace
