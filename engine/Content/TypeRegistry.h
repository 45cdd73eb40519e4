#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Object.h"

namespace engine {

class Component;
class DataAsset;
class SaveRecord;

enum class TypeKind { Asset, Component, Record };

// A type that content may name. Only registered types can be made from a name found in a file.
struct TypeInfo {
    std::string name;
    std::type_index type;
    TypeKind kind;
    std::function<std::unique_ptr<Object>()> create;
};

class TypeRegistry {
public:
    // Registers T under its simple name (without namespaces). Registering a second type under a
    // taken name is refused with an error; registering the same type again is harmless.
    template <class T>
    static const TypeInfo* Register(std::string_view name) {
        static_assert(!std::is_abstract_v<T>, "only concrete types can be made from content");
        constexpr TypeKind kind = std::is_base_of_v<Component, T>  ? TypeKind::Component
                                  : std::is_base_of_v<SaveRecord, T> ? TypeKind::Record
                                                                     : TypeKind::Asset;
        static_assert(std::is_base_of_v<Component, T> || std::is_base_of_v<DataAsset, T> ||
                          std::is_base_of_v<SaveRecord, T>,
                      "content makes components, data assets and saved records");
        return Add(TypeInfo{SimpleName(name), std::type_index(typeid(T)), kind,
                            [] { return std::unique_ptr<Object>(new T()); }});
    }

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    // The registered name of an object's own type; empty when it is not registered.
    static std::string NameOf(const Object& object);
    static std::vector<std::string> Names();

    static std::string SimpleName(std::string_view qualified);

private:
    static const TypeInfo* Add(TypeInfo info);
};

}  // namespace engine

// In a .cpp: makes the type known to content by its simple name.
#define CAMPER_REGISTER_TYPE(T)                                         \
    namespace {                                                         \
    [[maybe_unused]] const ::engine::TypeInfo* CAMPER_CONCAT(s_registeredType_, __LINE__) = \
        ::engine::TypeRegistry::Register<T>(#T);                        \
    }

// In a .cpp: makes the type known under a name of its own choosing, for nested types whose simple
// names would clash ("CharacterControllerMotor.SaveData").
#define CAMPER_REGISTER_TYPE_AS(T, name)                                \
    namespace {                                                         \
    [[maybe_unused]] const ::engine::TypeInfo* CAMPER_CONCAT(s_registeredType_, __LINE__) = \
        ::engine::TypeRegistry::Register<T>(name);                      \
    }
