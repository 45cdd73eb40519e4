/*
 * Holds a type as a name and looks up the type in the registry when it is first asked for. A
 * reference built from a type is resolved at once; only the name is read or written.
 */
#include "survival/Inventory/ItemTypeReference.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/ComponentType.h"

ItemTypeReference::ItemTypeReference(std::type_index type) : _type(type), _resolved(true) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
    // An unregistered type still gets a readable name, from its demangled C++ name.
    _name = info ? info->name : engine::TypeRegistry::SimpleName(engine::ComponentType::Demangle(type.name()));
}

std::optional<std::type_index> ItemTypeReference::Type() const {
    if (!_resolved) {
        const engine::TypeInfo* info = engine::TypeRegistry::Find(_name);
        if (info) _type = info->type;
        // A miss is remembered too, so a type registered later is not found through this
        // reference.
        _resolved = true;
    }
    return _type;
}

void engine::Serializer<ItemTypeReference>::Read(const nlohmann::json& j, ItemTypeReference& ref, ReadContext&) {
    if (!j.is_string()) throw std::invalid_argument("a type reference is a type name");
    ref = ItemTypeReference(j.get<std::string>());
}

nlohmann::json engine::Serializer<ItemTypeReference>::Write(const ItemTypeReference& ref, WriteContext&) {
    return ref.TypeName();
}
