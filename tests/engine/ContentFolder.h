#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Content/ContentRoot.h"
#include "tests/support/EngineTest.h"

// A test whose resources live in a private folder it writes files into.
class ContentFolderTest : public testing_support::EngineTest {
protected:
    ContentFolderTest() { engine::ContentRoot::Set(Root()); }
    void TearDown() override {
        EngineTest::TearDown();
        engine::ContentRoot::Set({});
    }

    std::filesystem::path Root() const { return DataDir() / "content"; }

    // `path` is relative to the resources folder and has its extension.
    std::filesystem::path Write(const std::string& path, const std::string& text) const {
        const std::filesystem::path file = Root() / "Resources" / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
};
