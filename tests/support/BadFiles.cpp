/*
 * Supplies bad and valid input files to tests of file readers and judges how a reader dealt with
 * them. Fixtures from disk and deeply nested text made in memory are gathered as pairs of name and
 * bytes for a test to write out and read. Afterwards BytesKept tells whether the data survived,
 * RefusedNaming whether the log reported the file properly, and RemoveBrokenCopies clears up
 * before the next case.
 */
#include "tests/support/BadFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/Core/Log.h"

namespace testing_support {

namespace {

// Matches on the full file name, so "save.json" finds "save.json.broken-1" but not
// "other.json.broken-1". A folder that cannot be opened gives an empty list, because the error
// goes into ec.
std::vector<std::filesystem::path> BrokenCopies(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> copies;
    const std::string prefix = file.filename().string() + ".broken-";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec))
        if (entry.path().filename().string().starts_with(prefix)) copies.push_back(entry.path());
    return copies;
}

}  // namespace

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path FixturesFolder() {
    return std::filesystem::path(CAMPER_TEST_FIXTURES);
}

std::vector<BadFile> FixtureFiles(std::string_view folder) {
    std::vector<BadFile> files;
    // A missing folder throws here, so a mistyped name fails the test instead of passing with no
    // cases.
    for (const auto& entry : std::filesystem::directory_iterator(FixturesFolder() / folder))
        files.push_back({entry.path().filename().string(), FileBytes(entry.path())});
    // Directory order is unspecified; sorting makes the cases run in the same order everywhere.
    std::sort(files.begin(), files.end(), [](const BadFile& a, const BadFile& b) { return a.name < b.name; });
    return files;
}

std::string ValidFixture(std::string_view folder) {
    return FileBytes(FixturesFolder() / folder / "valid.json");
}

std::vector<BadFile> BadReaderFiles(std::string_view folder) {
    std::vector<BadFile> files = BadJsonFiles();
    for (BadFile& file : FixtureFiles(folder))
        if (file.name != "valid.json") files.push_back(std::move(file));
    return files;
}

std::vector<BadFile> BadJsonFiles() {
    std::vector<BadFile> files = FixtureFiles("bad-json");
    files.push_back({"nested-100000-deep", NestedJson(100000)});
    // At depth 2 this would read {"a":{"a":0}}.
    files.push_back({"object-nested-100000-deep", NestedJson(100000, "0", "{\"a\":", "}")});
    return files;
}

bool BytesKept(const std::filesystem::path& file, std::string_view bytes) {
    // The check for a regular file matters when `bytes` is empty: a missing file also reads as
    // empty and would otherwise pass as kept.
    if (std::filesystem::is_regular_file(file) && FileBytes(file) == bytes) return true;
    for (const auto& copy : BrokenCopies(file))
        if (FileBytes(copy) == bytes) return true;
    return false;
}

void RemoveBrokenCopies(const std::filesystem::path& file) {
    // The list is complete before the first removal, so the folder does not change while it is
    // being walked.
    for (const auto& copy : BrokenCopies(file)) std::filesystem::remove(copy);
}

::testing::AssertionResult RefusedNaming(const engine::LogCapture& log, std::string_view file) {
    constexpr size_t longest = 400;
    int problems = 0;
    for (const engine::LogEntry& entry : log.Entries()) {
        // Info lines are neither counted nor checked. The first faulty line among the others ends
        // the search; 400 characters still pass and 401 do not.
        if (entry.level == engine::LogLevel::Info) continue;
        ++problems;
        if (entry.message.find(file) == std::string::npos)
            return ::testing::AssertionFailure() << "a line does not name " << file << ": " << entry.message;
        if (entry.message.size() > longest)
            return ::testing::AssertionFailure() << "a line runs " << entry.message.size()
                                                 << " characters: " << entry.message.substr(0, longest) << "...";
    }
    if (problems == 0) return ::testing::AssertionFailure() << "nothing was logged about " << file;
    return ::testing::AssertionSuccess();
}

std::string NestedJson(int depth, std::string_view inner, std::string_view open, std::string_view close) {
    std::string text;
    // Room for the whole text at once: 100,000 plain lists around "0" take 200,001 bytes.
    text.reserve(static_cast<size_t>(depth) * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

}  // namespace testing_support
