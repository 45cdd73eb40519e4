#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/Core/Component.h"

namespace engine {

// A component type as a value, for code that picks the type at run time.
struct ComponentType {
    std::string name;
    std::type_index type;
    // Empty for abstract types and types that need constructor arguments.
    std::function<std::unique_ptr<Component>()> create;
    // Whether a component is of this type or derives from it.
    std::function<bool(const Component&)> isInstance;

    // Works through any polymorphic face of the component, interfaces included.
    template <class U>
    bool IsExactly(const U& c) const {
        return std::type_index(typeid(c)) == type;
    }

    template <class T>
    static const ComponentType& Of();

    static std::string Demangle(const char* mangled);
};

template <class T>
const ComponentType& ComponentType::Of() {
    static_assert(std::is_base_of_v<Component, T>, "T must be a component");
    static const ComponentType info = [] {
        ComponentType t{Demangle(typeid(T).name()), std::type_index(typeid(T)), {},
                        [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }};
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.create = [] { return std::unique_ptr<Component>(new T()); };
        return t;
    }();
    return info;
}

}  // namespace engine
