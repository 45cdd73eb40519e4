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
// belongs to the run: the resource cache's reset empties it.
template <class T>
class DataDefinition : public DataDefinition<> {
public:
    // Loads while empty, so a kind whose content appears later is still found.
    static const std::vector<T*>& Definitions() {
        if (s_Definitions.empty()) LoadDefinitions();
        return s_Definitions;
    }

    static const std::unordered_map<int32_t, T*>& DefinitionsById() {
        // An empty kind retries its load on every access, as Definitions does.
        if (!s_DefinitionsById || s_Definitions.empty()) CreateIdDefinitionsDict();
        return *s_DefinitionsById;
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
        const auto& all = Definitions();
        const size_t hash = HashName(name);
        for (size_t i = 0; i < all.size(); ++i)
            // Equal hashes only make a match likely; the names settle it.
            if (s_NameHashes[i] == hash && all[i]->Name() == name) return all[i];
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
        for (size_t i = 0; i < s_Definitions.size(); ++i)
            if (static_cast<const DataDefinition*>(s_Definitions[i]) == this)
                s_NameHashes[i] = HashName(Name());
    }

private:
    static size_t HashName(std::string_view name) { return std::hash<std::string_view>{}(name); }

    static void LoadDefinitions() {
        ListenForReset();
        const std::string base = BaseName();
        std::vector<T*> found = engine::Resources::LoadAll<T>(base + "s");
        if (found.empty() && !base.empty())
            found = engine::Resources::LoadAll<T>(base.substr(0, base.size() - 1) + "ies");
        if (found.empty()) return;
        s_Definitions = std::move(found);
        s_NameHashes.clear();
        for (const T* definition : s_Definitions) s_NameHashes.push_back(HashName(definition->Name()));
        // An id map built while the kind was still empty would hide every definition.
        s_DefinitionsById.reset();
    }

    static void CreateIdDefinitionsDict() {
        const auto& all = Definitions();
        if (s_DefinitionsById)
            s_DefinitionsById->clear();
        else
            s_DefinitionsById = std::make_unique<std::unordered_map<int32_t, T*>>();
        s_DefinitionsById->reserve(all.size());
        for (T* definition : all) {
            if (!s_DefinitionsById->emplace(definition->Id(), definition).second)
                engine::Log::Error(
                    "Multiple 'T' of the same id are found. Restarting Dravon should fix this problem.",
                    definition);
        }
    }

    static void ListenForReset() {
        [[maybe_unused]] static const int token = engine::Resources::AddResetListener([] {
            s_Definitions.clear();
            s_NameHashes.clear();
            s_DefinitionsById.reset();
        });
    }

    static inline std::vector<T*> s_Definitions;
    // Parallel to s_Definitions, taken when the kind loads.
    static inline std::vector<size_t> s_NameHashes;
    static inline std::unique_ptr<std::unordered_map<int32_t, T*>> s_DefinitionsById;
};
