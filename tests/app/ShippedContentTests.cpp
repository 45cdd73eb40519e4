#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Audio/AudioClip.h"
#include "engine/Content/AssetCatalog.h"
#include "engine/Content/ContentRoot.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Content/Template.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Input/InputScript.h"
#include "engine/Rendering/MeshCache.h"
#include "tests/support/EngineTest.h"

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

// Every file the game ships is loaded as the game would load it, with the managers the game makes at
// start-up; anything the content system logs as a warning or an error is a fault in what ships.
class ShippedContent : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::ContentRoot::Set({});
        engine::StartupHooks::RunAll();
    }

    static std::vector<fs::path> FilesBelow(const fs::path& folder) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    static nlohmann::json ReadJson(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return nlohmann::json::parse(in, nullptr, false);
    }

    // The log's warnings and errors since the last call, one a line, each after what was being loaded.
    std::string TakeProblems(const std::string& loading) {
        std::string problems;
        for (const engine::LogEntry& e : log.Entries())
            if (e.level == LogLevel::Warning || e.level == LogLevel::Error)
                problems += loading + ": " + engine::Log::LevelName(e.level) + ": " + e.message + "\n";
        log.Clear();
        return problems;
    }

    template <class Done>
    void StepUntil(Done done, int frames = 120) {
        for (int f = 0; f < frames && !done(); ++f) Step();
    }
};

TEST_F(ShippedContent, EveryResourceSceneTemplateKeyAndScriptLoadsWithoutAWarning) {
    std::string problems = TakeProblems("start-up");
    const fs::path root = engine::ContentRoot::Path();

    // Every resource, as the type its file names.
    std::vector<engine::Template*> templates;
    for (const fs::path& file : FilesBelow(engine::ContentRoot::ResourcesPath())) {
        const std::string path =
            fs::relative(file, engine::ContentRoot::ResourcesPath()).replace_extension().generic_string();
        if (file.extension() == ".obj") {
            // Mesh files are no assets: renderers find them through the mesh cache.
            if (!engine::MeshCache::Find(path)) problems += path + ": does not load as a mesh\n";
            problems += TakeProblems(path);
            continue;
        }
        if (file.extension() == ".txt") {
            // Text resources are read whole by path, not made into assets.
            if (!engine::Resources::LoadText(path)) problems += path + ": does not load as a text\n";
            problems += TakeProblems(path);
            continue;
        }
        engine::Object* loaded = engine::Resources::LoadObject(path);
        if (!loaded) {
            problems += path + ": does not load\n";
        } else if (file.extension() == ".json") {
            const std::string named = ReadJson(file).value("$type", "");
            if (engine::TypeRegistry::NameOf(*loaded) != named)
                problems += path + ": loaded as '" + engine::TypeRegistry::NameOf(*loaded) + "', not as '" +
                            named + "'\n";
        }
        if (auto* clip = dynamic_cast<engine::AudioClip*>(loaded); clip && !clip->File().empty() && !clip->Data())
            problems += path + ": its sound '" + clip->File() + "' does not decode\n";
        if (auto* made = dynamic_cast<engine::Template*>(loaded)) templates.push_back(made);
        problems += TakeProblems(path);
    }
    EXPECT_FALSE(templates.empty());

    // Every template made into a live object, on its own, beside the scene the runtime starts with.
    for (engine::Template* made : templates) {
        engine::SceneObject* instance = engine::Instantiate(*made);
        Step(2);
        if (instance) engine::Object::DestroyImmediate(instance);
        problems += TakeProblems("an instance of " + made->ResourcePath());
    }

    // Every scene file is in the catalogue, and every scene of the catalogue opens and plays.
    std::vector<std::string> catalogued;
    for (const engine::SceneEntry& scene : engine::SceneCatalogue::Entries()) catalogued.push_back(scene.name);
    EXPECT_FALSE(catalogued.empty());
    for (const fs::path& file : FilesBelow(root / "Scenes")) {
        const std::string name = file.stem().string();
        if (name != "Catalogue" && std::find(catalogued.begin(), catalogued.end(), name) == catalogued.end())
            problems += "Scenes/" + name + ": not in the scene catalogue\n";
    }
    for (const std::string& name : catalogued) {
        if (!engine::SceneLoader::Load(name)) problems += "scene " + name + ": does not load\n";
        Step(10);
        problems += TakeProblems("scene " + name);
    }

    // The content keys, in the one JSON file at the root of the content folder: each loads what it names.
    std::vector<fs::path> keyFiles;
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".json") keyFiles.push_back(entry.path());
    ASSERT_EQ(keyFiles.size(), 1u);
    const nlohmann::json keys = ReadJson(keyFiles.front());
    ASSERT_TRUE(keys.contains("entries")) << keyFiles.front();
    for (const nlohmann::json& entry : keys["entries"]) {
        const std::string key = entry.value("key", "");
        if (!engine::AssetCatalog::HasKey(key)) {
            problems += "key '" + key + "': not known to the catalogue\n";
        } else if (entry.contains("scene")) {
            auto opening = engine::AssetCatalog::LoadSceneAsync(key);
            StepUntil([&] { return !opening || opening->IsDone(); });
            if (!opening || !opening->Result()) problems += "key '" + key + "': its scene does not open\n";
        } else {
            engine::AsyncHandle handle = engine::AssetCatalog::LoadAssetAsync(key);
            StepUntil([&] { return handle.IsDone(); });
            if (handle.Status() != engine::AsyncStatus::Succeeded)
                problems += "key '" + key + "': its asset does not load\n";
            engine::AssetCatalog::Release(handle);
        }
        problems += TakeProblems("key '" + key + "'");
    }

    // The input scripts the headless run plays.
    for (const fs::path& file : FilesBelow(root / "Scripts")) {
        std::string error;
        if (!engine::InputScript::Load(file, error))
            problems += "Scripts/" + file.filename().string() + ": " + error + "\n";
    }
    problems += TakeProblems("the input scripts");

    EXPECT_EQ(problems, "");
}

}  // namespace
