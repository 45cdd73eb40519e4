#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// One bad file: a short name for the test's trace and the bytes to write.
struct BadFile {
    std::string name;
    std::string bytes;
};

// The folder of hand-made bad files (tests/fixtures).
std::filesystem::path FixturesFolder();

// Files no JSON reader may take whole: the fixtures of tests/fixtures/bad-json (empty, cut short,
// random bytes, the wrong type at the top, numbers beyond a double, bytes that are not UTF-8, text after
// the value) and nesting 100,000 deep, which is made here rather than kept as a file.
std::vector<BadFile> BadJsonFiles();

// `depth` lists, one inside the other, around `inner`.
std::string NestedJson(int depth, std::string_view inner = "0");

}  // namespace testing_support
