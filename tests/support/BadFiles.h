#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
class LogCapture;
}

namespace testing_support {

// One bad file: a short name for the test's trace and the bytes to write.
struct BadFile {
    std::string name;
    std::string bytes;
};

// The folder of hand-made bad files (tests/fixtures).
std::filesystem::path FixturesFolder();

// The bytes of a file; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);

// The files of tests/fixtures/<folder>, sorted by name: a reader's own fixtures.
std::vector<BadFile> FixtureFiles(std::string_view folder);

// Files no JSON reader may take whole: the fixtures of tests/fixtures/bad-json (empty, cut short,
// random bytes, the wrong type at the top, numbers beyond a double, bytes that are not UTF-8, text after
// the value) and nesting 100,000 deep, which is made here rather than kept as a file.
std::vector<BadFile> BadJsonFiles();

// Whether a reader kept the player's bytes: `file` still holds them, or a copy moved aside beside it
// ("<name>.broken-...") does.
bool BytesKept(const std::filesystem::path& file, std::string_view bytes);

// Removes the copies moved aside beside `file`, so that a loop over files starts each case clean.
void RemoveBrokenCopies(const std::filesystem::path& file);

// The "valid.json" of a reader's fixture folder: a file of its format that it takes whole.
std::string ValidFixture(std::string_view folder);

// What one reader must refuse, whole or a field of it, naming the file: every bad JSON file and its
// own fixtures (tests/fixtures/<folder>) but "valid.json".
std::vector<BadFile> BadReaderFiles(std::string_view folder);

// At least one warning or error was logged, and every one names `file` and stays short enough for
// a log line (a value printed in full could run to megabytes).
::testing::AssertionResult RefusedNaming(const engine::LogCapture& log, std::string_view file);

// `depth` lists (or what `open` and `close` make), one inside the other, around `inner`.
std::string NestedJson(int depth, std::string_view inner = "0", std::string_view open = "[",
                       std::string_view close = "]");

}  // namespace testing_support
