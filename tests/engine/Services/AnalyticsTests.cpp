/*
 * Checks that Analytics keeps its events in memory and also appends each as one JSON line to a
 * file in the data folder. The tests log events, parse the file again and compare it with
 * Analytics::Events(). The list in memory starts empty with a new runtime, while the file goes on
 * growing across runtimes. The folder may change between two events, and a folder that cannot be
 * written to costs the file but not the events.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Services/Analytics.h"
#include "tests/engine/Services/ScopedEnvironment.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class AnalyticsTest : public testing_support::EngineTest {
protected:
    std::filesystem::path File() const { return DataDir() / std::string(Analytics::FILE_NAME); }

    // ordered_json keeps the keys in the order of the file, where plain json would sort them, so
    // Keys can check the order too. parse throws on a malformed line, which fails the test, and a
    // file that cannot be opened gives an empty list.
    static std::vector<nlohmann::ordered_json> Lines(const std::filesystem::path& file) {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    static std::vector<std::string> Keys(const nlohmann::ordered_json& line) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : line.items()) keys.push_back(key);
        return keys;
    }
};

}  // namespace

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithExactlyItsKeys) {
    // Quotes, a backslash, a control character and above all a newline, which would split the
    // event over two lines if it were written unescaped.
    const std::string awkward = "scene \"Lake\"\n\\ \x01";
    Analytics::DesignEvent(awkward, 2.5f);
    Analytics::DesignEvent("ratio", 0.1f);
    // JSON has no NaN or infinity, so both are written as null with the key kept. The event in
    // memory still holds the NaN.
    Analytics::DesignEvent("broken", std::numeric_limits<float>::quiet_NaN());
    Analytics::DesignEvent("huge", -std::numeric_limits<float>::infinity());
    Analytics::LogEvent("login");
    // 0xff is not valid UTF-8. Such a name must still yield a parsable line, so that the count
    // comes to six.
    Analytics::LogEvent("bad \xff bytes");

    const std::vector<nlohmann::ordered_json> lines = Lines(File());
    ASSERT_EQ(lines.size(), 6u);
    const std::vector<std::string> withValue{"time", "name", "value"}, withoutValue{"time", "name"};
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i]["time"].get<std::string>(), iso)) << lines[i].dump();
        // The first four events are DesignEvents and carry a value; the last two are LogEvents and
        // have no such key at all.
        EXPECT_EQ(Keys(lines[i]), i < 4 ? withValue : withoutValue) << lines[i].dump();
        EXPECT_EQ(lines[i]["time"], Analytics::Events()[i].time);
    }
    EXPECT_EQ(lines[0]["name"], awkward);
    EXPECT_EQ(lines[0]["value"], 2.5);
    // Widened to double, 0.1f is about 0.100000001, which is not equal to 0.1. The float therefore
    // has to be written in its short decimal form.
    EXPECT_EQ(lines[1]["value"], 0.1);
    EXPECT_TRUE(lines[2]["value"].is_null());
    EXPECT_TRUE(lines[3]["value"].is_null());
    EXPECT_EQ(lines[4]["name"], "login");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    ASSERT_EQ(Analytics::Events().size(), 6u);
    EXPECT_TRUE(std::isnan(*Analytics::Events()[2].value));
    Analytics::ClearEvents();
    EXPECT_TRUE(Analytics::Events().empty());
    EXPECT_EQ(Lines(File()).size(), 6u);
}

TEST_F(AnalyticsTest, TheFileIsAppendedAcrossRuntimesAndFollowsTheDataFolder) {
    Analytics::LogEvent("first");
    // Destroys the old runtime before the new one is built; assigning alone would have both alive
    // for a moment.
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    EXPECT_TRUE(Analytics::Events().empty());
    Analytics::LogEvent("second");

    const std::filesystem::path other = DataDir() / "other";
    {
        // The variable is changed for this block only, so "third" goes to the first folder again.
        // Nothing here creates the new folder, so logging has to.
        ScopedEnvironment moved("PERSISTENT_DATA_DIR", other.c_str());
        Analytics::LogEvent("elsewhere");
    }
    Analytics::LogEvent("third");

    auto names = [](const std::vector<nlohmann::ordered_json>& lines) {
        std::vector<std::string> out;
        for (const auto& line : lines) out.push_back(line["name"]);
        return out;
    };
    EXPECT_EQ(names(Lines(File())), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(names(Lines(other / std::string(Analytics::FILE_NAME))), std::vector<std::string>{"elsewhere"});
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenIsLoggedOnceAndTheEventsAreStillKept) {
    // spoil makes the given path unusable in one particular way, before Analytics first writes
    // there.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& folder)> spoil;
    };
    const Case cases[] = {
        {"the folder is a file", [](const auto& folder) { std::ofstream(folder) << "x"; }},
        {"the log is a folder",
         [](const auto& folder) {
             std::filesystem::create_directories(folder / std::string(Analytics::FILE_NAME));
         }},
        {"the log is a pipe with no reader",
         [](const auto& folder) {
             // Opening a pipe for writing normally blocks until somebody reads from it, so a plain
             // open would hang here and log nothing.
             std::filesystem::create_directories(folder);
             ASSERT_EQ(mkfifo((folder / std::string(Analytics::FILE_NAME)).c_str(), 0600), 0);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::filesystem::path folder = DataDir() / ("bad" + std::to_string(n++));
        c.spoil(folder);
        ScopedEnvironment bad("PERSISTENT_DATA_DIR", folder.c_str());
        // The error is logged once per runtime, so each case starts a new one, after the variable
        // points at the spoilt folder. Clearing the log afterwards leaves out whatever the change
        // of runtime reported.
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        log.Clear();
        Analytics::DesignEvent("a", 1.0f);
        Analytics::LogEvent("b");
        Step();
        // Two events and a frame give one error in all, so the second failed write stays silent.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
        EXPECT_TRUE(log.Contains(std::string(Analytics::FILE_NAME), LogLevel::Error)) << c.what;
        EXPECT_EQ(Analytics::Events().size(), 2u) << c.what;
    }
}
