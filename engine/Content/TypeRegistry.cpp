/*
 * Holds the process-wide tables behind TypeRegistry: one maps a registered name to the TypeInfo it
 * owns, the other maps a C++ type to the same entry. Registration goes through Add, which fills
 * both, so an object's dynamic type leads back to its content name.
 */
#include "engine/Content/TypeRegistry.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/Core/Log.h"

namespace engine {
namespace {
struct Tables {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
};
// Built on first use, so registrations made during static initialization of other source files
// find the tables ready.
Tables& Get() {
    static Tables tables;
    return tables;
}
}  // namespace

std::string TypeRegistry::SimpleName(std::string_view qualified) {
    // "engine::FloatVariable" becomes "FloatVariable"; a name without "::" is kept whole.
    size_t colon = qualified.rfind("::");
    return std::string(colon == std::string_view::npos ? qualified : qualified.substr(colon + 2));
}

const TypeInfo* TypeRegistry::Add(TypeInfo info) {
    Tables& t = Get();
    if (auto it = t.byName.find(info.name); it != t.byName.end()) {
        if (it->second->type != info.type)
            Log::Error(fmt::format("Two types are registered under the name '{}'; the first one keeps it.", info.name));
        return it->second.get();
    }
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    const TypeInfo* raw = owned.get();
    // emplace keeps an existing entry, so a type registered under two names reports the first one
    // from NameOf.
    t.byType.emplace(raw->type, raw);
    t.byName.emplace(raw->name, std::move(owned));
    return raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Tables& t = Get();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Tables& t = Get();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(const Object& object) {
    const TypeInfo* info = Find(std::type_index(typeid(object)));
    return info ? info->name : std::string();
}

std::vector<std::string> TypeRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, info] : Get().byName) out.push_back(name);
    return out;
}

}  // namespace engine
