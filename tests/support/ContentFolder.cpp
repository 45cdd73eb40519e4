/*
 * Points the content system at a fresh temporary folder for the life of one object, then clears
 * the root and deletes the folder.
 */
#include "tests/support/ContentFolder.h"

#include <fstream>
#include <random>

#include <fmt/format.h>

#include "engine/Content/ContentRoot.h"
#include "engine/Content/Resources.h"

ContentFolder::ContentFolder() {
    std::random_device rd;
    _root = std::filesystem::temp_directory_path() / fmt::format("camper-content-{:08x}{:08x}", rd(), rd());
    std::filesystem::create_directories(_root / "Resources");
    engine::Resources::Reset();
    engine::ContentRoot::Set(_root);
}

ContentFolder::~ContentFolder() {
    engine::ContentRoot::Set({});
    std::error_code ec;
    // The error code keeps a failed deletion from throwing out of the destructor.
    std::filesystem::remove_all(_root, ec);
}

void ContentFolder::Write(std::string_view relative, std::string_view text) const {
    std::filesystem::path file = _root / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(file, std::ios::binary) << text;
}

void ContentFolder::Resource(std::string_view path, std::string_view json) const {
    Write(fmt::format("Resources/{}.json", path), json);
}
