#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Core/ServiceRegistry.h"

namespace engine {

// Content under assets/Resources, loaded by path without extension ("Managers/AudioManager" is
// assets/Resources/Managers/AudioManager.json). Loaded assets are cached for the run and owned by the
// cache, a service of the runtime: it goes with the runtime.
class Resources {
public:
    // Null when there is no such resource or it is not a T (the latter is logged).
    template <class T>
    static T* Load(std::string_view path) {
        Object* o = LoadObject(path);
        if (!o) return nullptr;
        if (T* typed = dynamic_cast<T*>(o)) return typed;
        ReportWrongType(path, typeid(T).name());
        return nullptr;
    }

    // Every T in the folder and below it, sorted by path; assets of other types are skipped.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (Object* o : LoadAllObjects(folder))
            if (T* typed = dynamic_cast<T*>(o)) out.push_back(typed);
        return out;
    }

    static Object* LoadObject(std::string_view path);
    static std::vector<Object*> LoadAllObjects(std::string_view folder);
    static bool Exists(std::string_view path);
    // Loaded already (or added by hand), without loading it now.
    static bool IsCached(std::string_view path);

    // The text file assets/Resources/<path>.txt, whole, its bytes as they are (not checked for UTF-8);
    // nullopt when there is none. Cached for the run like the assets. A path that would leave the
    // resources folder (an absolute one, a ".." part) is refused with one log line.
    static std::optional<std::string> LoadText(std::string_view path);

    // An in-memory resource at `path`, found before any file; for tests and generated content.
    static DataAsset* AddManual(std::string_view path, std::unique_ptr<DataAsset> asset);

    // Destroys one cached asset (handles to it test false); the next Load reads it again.
    static void Unload(std::string_view path);
    // Destroys every loaded asset no handle names (an answer to the system's low-memory warning), again
    // and again while unloading one lets go of others; returns how many went. Assets added by hand stay.
    static size_t UnloadUnusedAssets();

    // Makes assets from files that are not JSON (images, sounds), by file extension with its dot.
    using FileLoader = std::function<std::unique_ptr<DataAsset>(const std::filesystem::path& file)>;
    static void RegisterFileLoader(std::string extension, FileLoader loader);

    // A lookup built from loaded content (term tables, catalogues, decoded clips) of the current
    // runtime, made on first use; it goes with the loaded assets, before them, so it never points
    // at one that is gone.
    template <class T>
    static T& Derived() {
        return DerivedServices().Get<T>();
    }

    // Forgets every loaded asset (they are destroyed) and every lookup built from them.
    static void Reset();

    // "a/b" from " /a/b.json" and the like; empty for a path that leaves the resource folder.
    static std::string NormalizePath(std::string_view path);

private:
    static ServiceRegistry& DerivedServices();
    static void ReportWrongType(std::string_view path, const char* mangledType);
};

}  // namespace engine
