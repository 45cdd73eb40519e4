#include "tests/support/BadFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace testing_support {

std::filesystem::path FixturesFolder() {
    return std::filesystem::path(CAMPER_TEST_FIXTURES);
}

std::vector<BadFile> BadJsonFiles() {
    std::vector<BadFile> files;
    for (const auto& entry : std::filesystem::directory_iterator(FixturesFolder() / "bad-json")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files.push_back({entry.path().filename().string(), text.str()});
    }
    std::sort(files.begin(), files.end(), [](const BadFile& a, const BadFile& b) { return a.name < b.name; });
    files.push_back({"nested-100000-deep", NestedJson(100000)});
    files.push_back({"object-nested-100000-deep", [] {
                         std::string text;
                         for (int i = 0; i < 100000; ++i) text += "{\"a\":";
                         text += "0";
                         text.append(100000, '}');
                         return text;
                     }()});
    return files;
}

std::string NestedJson(int depth, std::string_view inner) {
    std::string text(static_cast<size_t>(depth), '[');
    text += inner;
    text.append(static_cast<size_t>(depth), ']');
    return text;
}

}  // namespace testing_support
