#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A throw-away content root for one test: files are written below it and the content system reads
// from it until the folder goes.
class ContentFolder {
public:
    ContentFolder();
    ~ContentFolder();
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    // Writes `text` to `relative` (below the root), making folders as needed.
    void Write(std::string_view relative, std::string_view text) const;
    // Shorthand for a resource: Resources/<path>.json.
    void Resource(std::string_view path, std::string_view json) const;
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

#include "tests/support/EngineTest.h"

// A test whose content lives in a private folder it writes files into.
class ContentFolderTest : public testing_support::EngineTest {
protected:
    const std::filesystem::path& Root() const { return content.Root(); }
    // `path` is relative to the resources folder and has its extension.
    std::filesystem::path Write(const std::string& path, const std::string& text) const {
        content.Write("Resources/" + path, text);
        return Root() / "Resources" / path;
    }

    ContentFolder content;
};
