/*
 * Finds scenes in a JSON catalogue and opens or closes them in the current runtime. A load is one
 * operation object that Begin prepares and Advance carries through Read, Build and Activate, one
 * stage a call. Load loops over Advance until the operation is done, while LoadAsync passes it to
 * Start, which lets a frame system make the calls and then raises Completed. Failures end in Fail,
 * which leaves a finished operation with an error text and no scene. An unload shares a flag with
 * a service of the closing scene, whose destructor sets it.
 */
#include "engine/Content/SceneLoader.h"

#include <optional>

#include <fmt/format.h>

#include "engine/Content/ContentRoot.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TreeBuilder.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Files/AtomicFile.h"
#include "engine/Files/JsonText.h"

namespace engine {
namespace {

struct CatalogueState {
    // Set even when the file is missing or malformed, so within a runtime the failure is logged
    // once and not at every lookup.
    bool loaded = false;
    std::vector<SceneEntry> entries;
};

// Read from content, so read again whenever the loaded content is dropped.
CatalogueState& State() {
    // The state goes when the loaded content is dropped, and entry pointers from Find go with it.
    if (Runtime::TryCurrent()) return Resources::Derived<CatalogueState>();
    // A front end checks its start scene before any runtime exists. Nothing is kept then: each use
    // reads the file again.
    static CatalogueState outside;
    // The next Entries call clears and refills the list, so without a runtime a pointer from one
    // lookup does not survive the next.
    outside.loaded = false;
    return outside;
}

// Fills the list in file order. A bad entry is logged and skipped, and the others still load; a
// file without a usable list leaves the catalogue empty.
void LoadCatalogue(CatalogueState& s) {
    s.loaded = true;
    s.entries.clear();
    const std::filesystem::path file = ContentRoot::Path() / "Scenes" / "Catalogue.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::Warning("Scenes/Catalogue.json: not found; no scene can be loaded by name");
        return;
    }
    const std::optional<nlohmann::json> json = ReadContentJson(file);
    if (!json) return;
    auto scenes = json->is_object() ? json->find("scenes") : json->end();
    // The order of the tests matters: the iterator is dereferenced only once it is known not to be
    // the end.
    if (!json->is_object() || scenes == json->end() || !scenes->is_array()) {
        Log::Error("Scenes/Catalogue.json: expected {\"scenes\": [{\"name\", \"id\"}]}");
        return;
    }
    for (const auto& e : *scenes) {
        auto name = e.is_object() ? e.find("name") : e.end();
        auto id = e.is_object() ? e.find("id") : e.end();
        const std::optional<int> number = id != e.end() ? JsonWhole<int>(*id) : std::nullopt;
        if (name == e.end() || !name->is_string() || !number) {
            Log::Error("Scenes/Catalogue.json: an entry needs a text \"name\" and a whole-number \"id\"");
            continue;
        }
        SceneEntry entry{name->get<std::string>(), *number};
        // Advance puts the name into the file path Scenes/<name>.json, so names such as "a/b" are
        // dropped here.
        if (entry.name.find('/') != std::string::npos || entry.name.find("..") != std::string::npos) {
            Log::Error(fmt::format("Scenes/Catalogue.json: the scene name '{}' is not a plain name", entry.name));
            continue;
        }
        s.entries.push_back(std::move(entry));
    }
}

// Lives in a closing scene's services, which go after its last object.
struct UnloadWatch {
    // Holds one flag per UnloadAsync call on this scene. The shared pointers keep each flag valid
    // when the caller has let go of its operation.
    std::vector<std::shared_ptr<bool>> gone;
    ~UnloadWatch() {
        for (auto& flag : gone) *flag = true;
    }
};

}  // namespace

const std::vector<SceneEntry>& SceneCatalogue::Entries() {
    CatalogueState& s = State();
    if (!s.loaded) LoadCatalogue(s);
    return s.entries;
}

// Names and ids are not checked for duplicates; the first entry in file order wins.
const SceneEntry* SceneCatalogue::Find(std::string_view name) {
    for (const auto& e : Entries())
        if (e.name == name) return &e;
    return nullptr;
}

const SceneEntry* SceneCatalogue::Find(int id) {
    for (const auto& e : Entries())
        if (e.id == id) return &e;
    return nullptr;
}

// Captures the operation itself, so whoever waits must keep it alive until the wait ends.
Until SceneLoadOperation::Wait() const {
    return Until([this] { return _done; });
}

// Roots that were built but not yet handed to CreateScene are destroyed here. Completed is not
// raised; Start does that for asynchronous loads.
void SceneLoader::Fail(SceneLoadOperation& op, std::string error) {
    Log::Error(error);
    op._error = std::move(error);
    for (SceneObject* root : op._roots) Object::DestroyImmediate(root);
    op._roots.clear();
    op._stage = SceneLoadOperation::Stage::Done;
    op._done = true;
}

// False means call again. An unhindered load takes three calls, with progress 0.3, 0.9 and 1.
bool SceneLoader::Advance(SceneLoadOperation& op) {
    using Stage = SceneLoadOperation::Stage;
    switch (op._stage) {
        case Stage::Read: {
            const std::filesystem::path file = ContentRoot::Path() / "Scenes" / (op._entry.name + ".json");
            JsonParse parsed = ParseJsonFile(AtomicFile::Read(file), kContentFileDepth);
            if (parsed) {
                const nlohmann::json& scene = *parsed.value;
                // A value that is no object gives end() too, so one test covers both cases.
                // Assigning to parsed destroys what scene refers to, so neither scene nor objects
                // may be used after it.
                auto objects = scene.is_object() ? scene.find("objects") : scene.end();
                if (objects == scene.end() || !objects->is_array())
                    parsed = {std::nullopt, "a scene is {\"objects\": [objects]}"};
            }
            if (!parsed) {
                Fail(op, fmt::format("'{}' cannot be used: {}.", file.string(), parsed.error));
                return true;
            }
            op._json = std::move(*parsed.value);
            op._stage = Stage::Build;
            op._progress = 0.3f;
            return false;
        }
        case Stage::Build: {
            const std::string shown = fmt::format("Scenes/{}.json", op._entry.name);
            // Read has already checked that "objects" is there and is an array.
            op._roots = TreeBuilder::Build(op._json["objects"], TreeBuilder::Paths::FromScene, shown);
            // Frees the document now, since activation may be held back for many frames.
            op._json = nullptr;
            op._stage = Stage::Activate;
            op._progress = 0.9f;
            return false;
        }
        case Stage::Activate: {
            // The stage stays as it is, so each later call asks again. Load cannot loop here
            // forever: its operation never leaves the function, and the flag keeps its default of
            // true.
            if (!op._allowActivation) return false;
            Runtime& runtime = Runtime::Current();
            // Open scenes are closed only after the new one was read and built, so a load that
            // fails in Read leaves them open.
            if (op._mode == LoadSceneMode::Single)
                for (Scene* open : runtime.OpenScenes()) runtime.UnloadScene(*open);
            auto roots = std::move(op._roots);
            op._roots.clear();
            Scene& scene = runtime.CreateScene(op._entry.name, roots, op._mode == LoadSceneMode::Single);
            op._result = &scene;
            op._progress = 1.0f;
            op._stage = Stage::Done;
            op._done = true;
            return true;
        }
        case Stage::Done: return true;
    }
    return true;
}

// Gives back an operation even for a null entry, already failed, so callers need no null check.
// The entry is copied, as the catalogue may be read again before the load ends.
std::shared_ptr<SceneLoadOperation> SceneLoader::Begin(const SceneEntry* entry, std::string_view asked,
                                                       LoadSceneMode mode) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->_mode = mode;
    if (!entry) {
        Fail(*op, fmt::format("There is no scene '{}' in the catalogue.", asked));
        return op;
    }
    op->_entry = *entry;
    return op;
}

Scene* SceneLoader::Load(std::string_view name, LoadSceneMode mode) {
    auto op = Begin(SceneCatalogue::Find(name), name, mode);
    while (!op->IsDone()) Advance(*op);
    return op->Result();
}

Scene* SceneLoader::Load(int id, LoadSceneMode mode) {
    auto op = Begin(SceneCatalogue::Find(id), fmt::format("#{}", id), mode);
    while (!op->IsDone()) Advance(*op);
    return op->Result();
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadAsync(std::string_view name, LoadSceneMode mode) {
    return Start(Begin(SceneCatalogue::Find(name), name, mode));
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadAsync(int id, LoadSceneMode mode) {
    return Start(Begin(SceneCatalogue::Find(id), fmt::format("#{}", id), mode));
}

Until SceneUnloadOperation::Wait() const {
    return Until([gone = _gone] { return *gone; });
}

// The flag starts out true and turns false only when an open scene matches, so an unknown handle
// gives an operation that is already done.
std::shared_ptr<SceneUnloadOperation> SceneLoader::UnloadAsync(int sceneHandle) {
    auto op = std::make_shared<SceneUnloadOperation>();
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return op;
    for (Scene* open : runtime->OpenScenes())
        if (open->Handle() == sceneHandle) {
            *op->_gone = false;
            // Registered before UnloadScene, so the flag is in place when the scene's services go.
            open->Services().Get<UnloadWatch>().gone.push_back(op->_gone);
            runtime->UnloadScene(*open);
            break;
        }
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::Start(std::shared_ptr<SceneLoadOperation> op) {
    Runtime& runtime = Runtime::Current();
    // The runtime keeps the operation alive until it ends; a failed start also reports in a later frame.
    op->_systemToken = runtime.AddFrameSystem([op, &runtime] {
        // An operation that failed in Begin arrives with _done set: it skips Advance and goes on
        // to raise Completed.
        if (!op->_done && !Advance(*op)) return;
        runtime.RemoveFrameSystem(op->_systemToken);
        op->Completed.Raise(*op);
    });
    return op;
}

}  // namespace engine
