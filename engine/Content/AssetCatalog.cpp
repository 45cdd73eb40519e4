/*
 * Loads assets, makes instances and starts scenes by key, using a table read from AssetKeys.json
 * on first use. Begin returns a handle at once and queues a frame system that runs a single time,
 * does the work, sets the status and raises the callbacks. Copies of a handle share one state, so
 * completing or releasing one shows in all. Each successful asset load adds a hold on its path;
 * releasing the last hold unloads the asset, provided the catalog was the one that brought it in.
 */
#include "engine/Content/AssetCatalog.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "engine/Content/ContentRoot.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Files/JsonText.h"

namespace engine {

// Owned jointly by the handle's copies and the queued frame system, so it outlives a handle that
// is dropped early.
struct AsyncHandle::State {
    std::string key;
    std::string path;
    AsyncStatus status = AsyncStatus::Pending;
    Ref<Object> result;
    bool isInstance = false;
    bool released = false;
    // Separate from the status: an unknown key is Failed at once, but its callbacks are raised
    // only in the queued frame step.
    bool completedRaised = false;
    std::vector<std::function<void(AsyncHandle&)>> callbacks;
};

namespace {

// Exactly one of the two is filled; Get rejects entries with both or neither.
struct Entry {
    std::string path;   // an asset or template
    std::string scene;  // or a scene
};

struct Catalog {
    bool loaded = false;
    std::map<std::string, Entry, std::less<>> entries;
    std::map<std::string, int, std::less<>> holds;  // by resource path
    // Paths that were not loaded before the catalog first loaded them: only those does it unload.
    std::set<std::string, std::less<>> broughtIn;
};

// Its holds count loaded assets, so it goes with them.
Catalog& Get() {
    Catalog& c = Resources::Derived<Catalog>();
    if (!c.loaded) {
        // Set before reading, so a missing or malformed file is not read again at each lookup.
        c.loaded = true;
        c.entries.clear();
        // Without the file nothing is loaded by key, and that is no fault.
        const std::filesystem::path file = ContentRoot::Path() / "AssetKeys.json";
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) return c;
        const std::optional<nlohmann::json> json = ReadContentJson(file);
        if (!json) return c;
        auto list = json->is_object() ? json->find("entries") : json->end();
        if (!json->is_object() || list == json->end() || !list->is_array()) {
            Log::Error("AssetKeys.json: expected {\"entries\": [{\"key\", \"path\" or \"scene\"}]}");
            return c;
        }
        for (const auto& e : *list) {
            // Gives an empty string for a missing or non-string field, so the check below handles
            // both alike.
            auto text = [&e](const char* name) -> std::string {
                auto it = e.find(name);
                return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            const std::string key = e.is_object() ? text("key") : std::string();
            Entry entry{e.is_object() ? text("path") : "", e.is_object() ? text("scene") : ""};
            if (key.empty() || entry.path.empty() == entry.scene.empty()) {
                Log::Error("AssetKeys.json: an entry needs a \"key\" and either a \"path\" or a \"scene\"");
                continue;
            }
            // When a key appears twice, the later entry wins.
            c.entries[key] = std::move(entry);
        }
    }
    return c;
}

}  // namespace

// Raises the callbacks at most once per state. The flag is set and the list moved out first, so a
// callback that registers another one has it run at once by OnCompleted and does not change the
// list being walked.
void AssetCatalog::Complete(AsyncHandle& handle) {
    auto state = handle._state;
    if (state->completedRaised) return;
    state->completedRaised = true;
    auto callbacks = std::move(state->callbacks);
    state->callbacks.clear();
    for (auto& cb : callbacks) cb(handle);
}

struct AssetCatalog::Placement {
    bool instantiate = false;
    Ref<Transform> parent;
    // Tells "no parent asked for" from "the parent is gone by the time the work runs"; the latter
    // makes the request fail.
    bool hasParent = false;
    std::optional<std::pair<glm::vec3, glm::quat>> pose;
};

// A handle without a state reads as failed, so code waiting for it does not hang.
AsyncStatus AsyncHandle::Status() const { return _state ? _state->status : AsyncStatus::Failed; }

const std::string& AsyncHandle::Key() const {
    static const std::string none;
    return _state ? _state->key : none;
}

Object* AsyncHandle::Result() const { return _state && !_state->released ? _state->result.Get() : nullptr; }

// A callback added after completion runs immediately, inside this call.
void AsyncHandle::OnCompleted(std::function<void(AsyncHandle&)> callback) {
    if (!_state || !callback) return;
    if (_state->completedRaised) {
        callback(*this);
        return;
    }
    _state->callbacks.push_back(std::move(callback));
}

// The condition holds the state itself, not the handle, so the wait may outlast the handle.
Until AsyncHandle::Wait() const {
    auto state = _state;
    return Until([state] { return !state || state->status != AsyncStatus::Pending; });
}

AsyncHandle AssetCatalog::Begin(std::string_view key, const Placement& placement) {
    AsyncHandle handle;
    auto state = std::make_shared<AsyncHandle::State>();
    state->key = std::string(key);
    Catalog& c = Get();
    auto it = c.entries.find(key);
    // A scene's entry has an empty path, so a scene key is refused here just like an unknown one.
    if (it == c.entries.end() || it->second.path.empty()) {
        Log::Error(fmt::format("There is no asset with the key '{}'.", key));
        state->status = AsyncStatus::Failed;
    } else {
        state->path = it->second.path;
        state->isInstance = placement.instantiate;
    }
    Runtime& runtime = Runtime::Current();
    // The system's id is known only once AddFrameSystem has returned, so the step reads it through
    // this shared cell to remove itself.
    auto token = std::make_shared<int>(0);
    // Work happens in the next frame at the earliest, on the main thread.
    *token = runtime.AddFrameSystem([state, placement, token, &runtime] {
        runtime.RemoveFrameSystem(*token);
        // A request released before its frame loads nothing, though its callbacks are still
        // raised.
        if (state->status == AsyncStatus::Pending && !state->released) {
            // Must be asked before loading, since afterwards the answer no longer tells who
            // brought the asset in. Instances leave no mark and take no hold, so releasing one
            // does not unload its template.
            const bool wasCached = Resources::IsCached(state->path);
            Object* asset = Resources::LoadObject(state->path);
            if (asset && !wasCached && !placement.instantiate) Get().broughtIn.insert(state->path);
            if (!asset) {
                Log::Error(fmt::format("The key '{}' names '{}', which cannot be loaded.", state->key, state->path));
                state->status = AsyncStatus::Failed;
            } else if (placement.instantiate) {
                auto* tmpl = dynamic_cast<Template*>(asset);
                Transform* parent = placement.parent.Get();
                if (!tmpl || (placement.hasParent && !parent)) {
                    Log::Error(fmt::format("The key '{}' cannot be instantiated.", state->key));
                    state->status = AsyncStatus::Failed;
                } else {
                    SceneObject* made = placement.pose
                                            ? Instantiate(*tmpl, placement.pose->first, placement.pose->second, parent)
                                            : Instantiate(*tmpl, parent);
                    state->result = made;
                    state->status = made ? AsyncStatus::Succeeded : AsyncStatus::Failed;
                }
            } else {
                state->result = asset;
                ++Get().holds[state->path];
                state->status = AsyncStatus::Succeeded;
            }
        }
        AsyncHandle h;
        h._state = state;
        Complete(h);
    });
    handle._state = state;
    return handle;
}

// True for scene keys as well as asset keys.
bool AssetCatalog::HasKey(std::string_view key) { return Get().entries.count(std::string(key)) > 0; }

AsyncHandle AssetCatalog::LoadAssetAsync(std::string_view key) { return Begin(key, Placement{}); }

AsyncHandle AssetCatalog::InstantiateAsync(std::string_view key, Transform* parent) {
    Placement p;
    p.instantiate = true;
    p.parent = parent;
    p.hasParent = parent != nullptr;
    return Begin(key, p);
}

AsyncHandle AssetCatalog::InstantiateAsync(std::string_view key, const glm::vec3& position, const glm::quat& rotation,
                                           Transform* parent) {
    Placement p;
    p.instantiate = true;
    p.parent = parent;
    p.hasParent = parent != nullptr;
    p.pose = std::make_pair(position, rotation);
    return Begin(key, p);
}

// Returns null for an unknown key or an asset's key. Scenes get no handle and no hold here.
std::shared_ptr<SceneLoadOperation> AssetCatalog::LoadSceneAsync(std::string_view key, LoadSceneMode mode) {
    Catalog& c = Get();
    auto it = c.entries.find(key);
    if (it == c.entries.end() || it->second.scene.empty()) {
        Log::Error(fmt::format("There is no scene with the key '{}'.", key));
        return nullptr;
    }
    return SceneLoader::LoadAsync(it->second.scene, mode);
}

// Works once per state, whichever copy of the handle is released; a failed or still pending
// request has nothing to give back.
void AssetCatalog::Release(AsyncHandle& handle) {
    auto state = handle._state;
    if (!state || state->released) return;
    state->released = true;
    if (state->status != AsyncStatus::Succeeded) return;
    if (state->isInstance) {
        // The instance may already have been destroyed elsewhere, in which case there is nothing
        // left to do.
        if (Object* instance = state->result.Get()) Object::Destroy(instance);
        return;
    }
    // The holds went with their runtime, and the assets with them.
    if (!Runtime::TryCurrent()) return;
    Catalog& c = Get();
    auto hold = c.holds.find(state->path);
    // Two loads of one path make 2 holds: the first release leaves 1, the second removes the entry
    // and may unload.
    if (hold != c.holds.end() && --hold->second <= 0) {
        c.holds.erase(hold);
        // What was loaded before the catalog asked stays: other code holds it for the run.
        if (c.broughtIn.erase(state->path)) Resources::Unload(state->path);
    }
}

// Holds are counted by path, so two keys that name the same path report the same number.
int AssetCatalog::HoldCount(std::string_view key) {
    Catalog& c = Get();
    auto it = c.entries.find(key);
    if (it == c.entries.end()) return 0;
    auto hold = c.holds.find(it->second.path);
    return hold == c.holds.end() ? 0 : hold->second;
}

}  // namespace engine
