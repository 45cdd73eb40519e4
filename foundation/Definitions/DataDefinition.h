#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Content/Resources.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/ComponentType.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Log.h"
#include "engine/Math/Color.h"

namespace engine {
class ImageAsset;
}

template <class T = void>
class DataDefinition;

// Designer data that describes a kind of thing (an item, a category, a surface): a data asset with an
// id, unique within its kind, and a name. DataDefinition<> is the base of every definition;
// DataDefinition<T> is the registry of kind T. Everything else refers to a definition by its id.
template <>
class DataDefinition<void> : public engine::DataAsset {
    CAMPER_FIELDS(DataDefinition, engine::DataAsset, _id)

public:
    // Id 0 stands for "no definition" in every reference and in saved data.
    int32_t Id() const { return _id; }
    void SetId(int32_t id) { _id = id; }

    // A definition's name is its designer name (each kind keeps it in its own field).
    const std::string& Name() const override = 0;
    void SetName(std::string name) override = 0;
    virtual std::string FullName() const { return Name(); }
    virtual std::string Description() const { return {}; }
    virtual engine::ImageAsset* Icon() const { return nullptr; }
    virtual engine::Color Color() const { return engine::Color::White; }

protected:
    DataDefinition() = default;

private:
    // Handed out by the content tools, never 0; -1 marks an asset that was never given one.
    int32_t _id = -1;
};

// The registry of one kind T (the deriving class itself): every T under the kind's resource folder,
// loaded on first use in resource-path order, and lookups by index, id and name. The folder is the
// type's simple name without "Definition" plus "s" (ItemDefinition: "Items"), or, when that holds
// none, without its last letter plus "ies" (ItemCategoryDefinition: "ItemCategories"). The registry
// belongs to the current runtime; one whose definitions left the resource cache loads again.
template <class T>
class DataDefinition : public DataDefinition<> {
public:
    // Loads while empty, so a kind whose content appears later is still found.
    static const std::vector<T*>& Definitions() { return Loaded().definitions; }

    static const std::unordered_map<int32_t, T*>& DefinitionsById() {
        Registry& registry = Loaded();
        // An empty kind retries its load on every access, as Definitions does.
        if (!registry.byId || registry.definitions.empty()) CreateIdDefinitionsDict(registry);
        return *registry.byId;
    }

    // Null outside 0 to count - 1.
    static T* GetWithIndex(int index) {
        const auto& all = Definitions();
        return index >= 0 && static_cast<size_t>(index) < all.size() ? all[static_cast<size_t>(index)]
                                                                     : nullptr;
    }

    static T* GetWithId(int32_t id) {
        const auto& byId = DefinitionsById();
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }
    static bool TryGetWithId(int32_t id, T*& definition) {
        definition = GetWithId(id);
        return definition != nullptr;
    }

    // The first definition in Definitions order with that name; null for an empty name, without
    // loading anything.
    static T* GetWithName(std::string_view name) {
        if (name.empty()) return nullptr;
        const Registry& registry = Loaded();
        const size_t hash = HashName(name);
        for (size_t i = 0; i < registry.definitions.size(); ++i)
            // Equal hashes only make a match likely; the names settle it.
            if (registry.nameHashes[i] == hash && registry.definitions[i]->Name() == name)
                return registry.definitions[i];
        return nullptr;
    }
    static bool TryGetWithName(std::string_view name, T*& definition) {
        definition = GetWithName(name);
        return definition != nullptr;
    }

    // What the folder names are made from: the simple type name without "Definition".
    static std::string BaseName() {
        std::string name =
            engine::TypeRegistry::SimpleName(engine::ComponentType::Demangle(typeid(T).name()));
        for (size_t at; (at = name.find("Definition")) != std::string::npos;) name.erase(at, 10);
        return name;
    }

protected:
    DataDefinition() = default;

    // Kinds call it from SetName, so lookups by name follow a rename.
    void NameChanged() {
        Registry* registry = engine::FindService<Registry>();
        if (!registry) return;
        for (size_t i = 0; i < registry->definitions.size(); ++i)
            if (static_cast<const DataDefinition*>(registry->definitions[i]) == this)
                registry->nameHashes[i] = HashName(Name());
    }

private:
    // The assets belong to the resource cache; the raw pointers callers get are checked against `alive`
    // whenever the cache has let go of assets, so one it dropped is never handed out.
    struct Registry {
        std::vector<T*> definitions;
        std::vector<engine::Ref<T>> alive;
        uint64_t unloadsSeen = 0;
        // Parallel to definitions, taken when the kind loads.
        std::vector<size_t> nameHashes;
        std::unique_ptr<std::unordered_map<int32_t, T*>> byId;
    };

    static size_t HashName(std::string_view name) { return std::hash<std::string_view>{}(name); }

    static Registry& Loaded() {
        engine::Runtime& runtime = engine::Runtime::Current();
        Registry& registry = runtime.Services().Get<Registry>();
        if (const uint64_t unloads = runtime.ContentDrops(); registry.unloadsSeen != unloads) {
            bool whole = true;
            for (const engine::Ref<T>& definition : registry.alive) whole = whole && definition;
            if (!whole) registry = Registry{};
            registry.unloadsSeen = unloads;
        }
        if (registry.definitions.empty()) LoadDefinitions(registry);
        return registry;
    }

    static void LoadDefinitions(Registry& registry) {
        const std::string base = BaseName();
        std::vector<T*> found = engine::Resources::LoadAll<T>(base + "s");
        if (found.empty() && !base.empty())
            found = engine::Resources::LoadAll<T>(base.substr(0, base.size() - 1) + "ies");
        if (found.empty()) return;
        registry.definitions = std::move(found);
        registry.alive.assign(registry.definitions.begin(), registry.definitions.end());
        registry.nameHashes.clear();
        for (const T* definition : registry.definitions) registry.nameHashes.push_back(HashName(definition->Name()));
        // An id map built while the kind was still empty would hide every definition.
        registry.byId.reset();
    }

    static void CreateIdDefinitionsDict(Registry& registry) {
        if (registry.byId)
            registry.byId->clear();
        else
            registry.byId = std::make_unique<std::unordered_map<int32_t, T*>>();
        registry.byId->reserve(registry.definitions.size());
        for (T* definition : registry.definitions) {
            if (!registry.byId->emplace(definition->Id(), definition).second)
                engine::Log::Error(
                    "Multiple 'T' of the same id are found. Restarting Dravon should fix this problem.",
                    definition);
        }
    }
};
