#include "engine/Content/Resources.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/Content/ContentRoot.h"
#include "engine/Content/Serialization.h"
#include "engine/Core/ComponentType.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Files/AtomicFile.h"
#include "engine/Files/JsonText.h"
#include "engine/Files/RelativePath.h"

namespace engine {
namespace {

// Registered by static initialisers at start, like the type table: not state of a runtime.
std::map<std::string, Resources::FileLoader>& FileLoaders() {
    static std::map<std::string, Resources::FileLoader> loaders;
    return loaders;
}

// An asset made and cached whose fields are still to be read.
struct Unread {
    std::string path;
    DataAsset* asset;
    nlohmann::json json;
    std::string shown;
};

// Loads nest while fields name assets that name assets in turn; past this many, the fields wait for
// the outermost load to read them, so a chain of files however long never deepens the stack further.
constexpr int MAX_NESTED_LOADS = 8;

struct Cache {
    // A null entry remembers a path that has nothing to load.
    std::unordered_map<std::string, std::unique_ptr<DataAsset>> loaded;
    // How many assets are having their fields read, one inside the other, right now.
    int nestedLoads = 0;
    std::deque<Unread> unread;
    std::map<std::string, std::unique_ptr<DataAsset>> manual;
    std::unordered_map<std::string, std::vector<std::string>> folders;
    // nullopt remembers a path with no text file.
    std::unordered_map<std::string, std::optional<std::string>> texts;
    ServiceRegistry derived;

    ~Cache() {
        // Lookups first: they point into the assets. The maps are emptied before any asset goes, so
        // an asset's destructor that asks for resources finds none of the old ones.
        derived.Clear();
        auto loadedNow = std::move(loaded);
        auto manualNow = std::move(manual);
        loaded.clear();
        manual.clear();
        Runtime::Current().CountContentDrop();
    }
};

Cache& C() { return Service<Cache>(); }
Cache* FindCache() { return FindService<Cache>(); }

// How messages name a resource file: relative to the content root, as designers know it.
std::string DisplayName(const std::string& path, std::string_view extension) {
    return "Resources/" + path + std::string(extension);
}

// Makes the asset that a JSON file describes, without reading its fields yet.
std::unique_ptr<DataAsset> MakeJsonAsset(const std::string& path, const std::string& shown, const nlohmann::json& json) {
    auto type = json.is_object() ? json.find("$type") : json.end();
    if (!json.is_object() || type == json.end() || !type->is_string()) {
        Log::Error(fmt::format("{}: has no \"$type\"", shown));
        return nullptr;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::Find(typeName);
    if (!info || info->kind != TypeKind::Asset) {
        Log::Error(fmt::format("{}: unknown asset type '{}'", shown, typeName));
        return nullptr;
    }
    std::unique_ptr<Object> made = info->create();
    std::unique_ptr<DataAsset> asset(static_cast<DataAsset*>(made.release()));
    asset->SetName(std::filesystem::path(path).filename().string());
    return asset;
}

void ReadFieldsNested(Cache& c, DataAsset& asset, const nlohmann::json& json, const std::string& shown) {
    ++c.nestedLoads;
    asset.LoadFromJson(json, shown);
    --c.nestedLoads;
}

// Reads now, or, this deep in nested loads, leaves the fields to the outermost load, which reads
// every waiting asset before it returns.
void ReadFields(Cache& c, DataAsset& asset, nlohmann::json json, std::string shown) {
    if (c.nestedLoads >= MAX_NESTED_LOADS) {
        c.unread.push_back({asset.ResourcePath(), &asset, std::move(json), std::move(shown)});
        return;
    }
    ReadFieldsNested(c, asset, json, shown);
    if (c.nestedLoads > 0) return;
    while (!c.unread.empty()) {
        Unread next = std::move(c.unread.front());
        c.unread.pop_front();
        // Skipped when it was unloaded meanwhile.
        if (auto it = c.loaded.find(next.path); it != c.loaded.end() && it->second.get() == next.asset)
            ReadFieldsNested(c, *next.asset, next.json, next.shown);
    }
}

}  // namespace

std::string Resources::NormalizePath(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    // Resource paths are below the resources folder whatever they start with.
    while (!p.empty() && (p.front() == '/' || p.front() == ' ')) p.erase(p.begin());
    while (!p.empty() && (p.back() == '/' || p.back() == ' ')) p.pop_back();
    if (p.size() > 5 && p.ends_with(".json")) p.resize(p.size() - 5);
    return RelativePath::Normalize(p).path;
}

Object* Resources::LoadObject(std::string_view rawPath) {
    Cache& c = C();
    const std::string path = NormalizePath(rawPath);
    if (path.empty()) return nullptr;
    if (auto m = c.manual.find(path); m != c.manual.end()) return m->second.get();
    if (auto it = c.loaded.find(path); it != c.loaded.end()) {
        // An asset someone destroyed is read again rather than handed out dead.
        if (!it->second || !it->second->IsDead()) return it->second.get();
        c.loaded.erase(it);
    }

    const std::filesystem::path base = ContentRoot::ResourcesPath() / path;
    std::filesystem::path jsonFile = base;
    jsonFile += ".json";
    std::error_code ec;
    if (std::filesystem::is_regular_file(jsonFile, ec)) {
        const std::string shown = DisplayName(path, ".json");
        std::optional<nlohmann::json> json = ReadContentJson(jsonFile);
        std::unique_ptr<DataAsset> asset = json ? MakeJsonAsset(path, shown, *json) : nullptr;
        if (!asset) {
            c.loaded[path] = nullptr;
            return nullptr;
        }
        asset->_resourcePath = path;
        DataAsset* raw = asset.get();
        c.loaded[path] = std::move(asset);
        // Read the fields only now that the asset is in the cache, so references back to it resolve.
        ReadFields(c, *raw, std::move(*json), shown);
        return raw;
    }
    for (const auto& [extension, loader] : FileLoaders()) {
        std::filesystem::path file = base;
        file += extension;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::unique_ptr<DataAsset> asset = loader(file);
        if (asset) {
            asset->_resourcePath = path;
            if (asset->Name().empty()) asset->SetName(std::filesystem::path(path).filename().string());
        }
        DataAsset* raw = asset.get();
        c.loaded[path] = std::move(asset);
        return raw;
    }
    c.loaded[path] = nullptr;
    return nullptr;
}

std::vector<Object*> Resources::LoadAllObjects(std::string_view rawFolder) {
    Cache& c = C();
    const std::string folder = NormalizePath(rawFolder);
    // A folder outside the resources is no folder, not the whole tree.
    if (folder.empty() && Resources::NormalizePath(std::string(rawFolder) + "/x") != "x") return {};
    auto listed = c.folders.find(folder);
    if (listed == c.folders.end()) {
        std::vector<std::string> paths;
        const std::filesystem::path dir = ContentRoot::ResourcesPath() / folder;
        const std::string resourcesPrefix = ContentRoot::ResourcesPath().generic_string() + "/";
        std::error_code ec;
        if (std::filesystem::is_directory(dir, ec)) {
            for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                if (!it->is_regular_file(ec)) continue;
                const std::filesystem::path& file = it->path();
                std::string ext = file.extension().string();
                if (ext != ".json" && !FileLoaders().count(ext)) continue;
                // The iterator's paths start with the folder it was given; the rest is the resource path.
                std::string full = file.generic_string();
                std::string relative = full.substr(resourcesPrefix.size());
                relative.resize(relative.size() - ext.size());
                paths.push_back(std::move(relative));
            }
        }
        listed = c.folders.emplace(folder, std::move(paths)).first;
    }
    std::vector<std::string> paths = listed->second;
    const std::string prefix = folder.empty() ? "" : folder + "/";
    for (const auto& [path, asset] : c.manual)
        if (path.starts_with(prefix)) paths.push_back(path);
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());

    std::vector<Object*> out;
    out.reserve(paths.size());
    for (const auto& path : paths)
        if (Object* o = LoadObject(path)) out.push_back(o);
    return out;
}

std::optional<std::string> Resources::LoadText(std::string_view rawPath) {
    std::string spelled(rawPath);
    std::replace(spelled.begin(), spelled.end(), '\\', '/');
    const RelativePath path = RelativePath::Normalize(spelled);
    if (!path || path.path.empty() || spelled.find('\0') != std::string::npos) {
        Log::Error(fmt::format("'{}' does not name a text inside the resources folder; it is refused.",
                               std::string_view(spelled).substr(0, 200)));
        return std::nullopt;
    }
    Cache& c = C();
    if (auto it = c.texts.find(path.path); it != c.texts.end()) return it->second;
    const std::filesystem::path file = ContentRoot::ResourcesPath() / (path.path + ".txt");
    ReadResult read = AtomicFile::Read(file);
    std::optional<std::string> text;
    if (read.ok() || read.status == ReadStatus::Empty)
        text = std::move(read.contents);
    else if (read.status == ReadStatus::Unreadable)
        Log::Error(fmt::format("{}: {}", DisplayName(path.path, ".txt"), read.Problem()));
    return c.texts.emplace(path.path, std::move(text)).first->second;
}

bool Resources::Exists(std::string_view path) {
    return LoadObject(path) != nullptr;
}

bool Resources::IsCached(std::string_view path) {
    Cache* c = FindCache();
    if (!c) return false;
    const std::string p = NormalizePath(path);
    if (c->manual.count(p)) return true;
    auto it = c->loaded.find(p);
    return it != c->loaded.end() && it->second && !it->second->IsDead();
}

DataAsset* Resources::AddManual(std::string_view rawPath, std::unique_ptr<DataAsset> asset) {
    const std::string path = NormalizePath(rawPath);
    if (path.empty() || !asset)
        throw std::invalid_argument("AddManual needs a path inside the resources and an asset");
    asset->_resourcePath = path;
    if (asset->Name().empty()) asset->SetName(std::filesystem::path(path).filename().string());
    DataAsset* raw = asset.get();
    C().manual[path] = std::move(asset);
    return raw;
}

void Resources::Unload(std::string_view rawPath) {
    Cache* c = FindCache();
    if (!c) return;
    auto it = c->loaded.find(NormalizePath(rawPath));
    if (it == c->loaded.end()) return;
    auto owned = std::move(it->second);
    c->loaded.erase(it);
    Runtime::Current().CountContentDrop();
}

size_t Resources::UnloadUnusedAssets() {
    Cache* c = FindCache();
    if (!c) return 0;
    size_t unloaded = 0;
    // Each pass takes the unreferenced assets out before destroying any, since a destructor lets go of
    // the handles its fields held and may leave more for the next pass.
    for (;;) {
        std::vector<std::unique_ptr<DataAsset>> going;
        for (auto it = c->loaded.begin(); it != c->loaded.end();) {
            // Null entries remember a missing file and cost nothing; keep them. Only handles count:
            // whoever keeps an asset holds it by a Ref.
            if (it->second && it->second->Control()->handles == 0) {
                going.push_back(std::move(it->second));
                it = c->loaded.erase(it);
            } else {
                ++it;
            }
        }
        if (going.empty()) break;
        unloaded += going.size();
        Runtime::Current().CountContentDrop();
        going.clear();
    }
    return unloaded;
}

void Resources::RegisterFileLoader(std::string extension, FileLoader loader) {
    FileLoaders()[std::move(extension)] = std::move(loader);
}

ServiceRegistry& Resources::DerivedServices() { return C().derived; }

void Resources::Reset() {
    if (FindCache()) Runtime::Current().Services().Remove<Cache>();
}

void Resources::ReportWrongType(std::string_view path, const char* mangledType) {
    Log::Error(
        fmt::format("Resources/{}: is not a {}", NormalizePath(path), ComponentType::Demangle(mangledType)));
}

}  // namespace engine
