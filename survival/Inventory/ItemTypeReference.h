#pragma once

#include <optional>
#include <string>
#include <typeindex>

#include "engine/Content/FieldMacros.h"

// A saved reference to a registered type (an item-data or item-action kind) by its registered name,
// resolved to the type on first use.
class ItemTypeReference {
public:
    ItemTypeReference() = default;
    explicit ItemTypeReference(std::type_index type);
    explicit ItemTypeReference(std::string name) : _name(std::move(name)) {}

    const std::string& TypeName() const { return _name; }
    // None for a name no registered type has.
    std::optional<std::type_index> Type() const;

private:
    std::string _name;
    mutable std::optional<std::type_index> _type;
    mutable bool _resolved = false;
};

// In saved data and content the reference is the type's registered name: "_type": "VitalsData".
template <>
struct engine::Serializer<ItemTypeReference> {
    static void Read(const nlohmann::json& j, ItemTypeReference& ref, ReadContext&);
    static nlohmann::json Write(const ItemTypeReference& ref, WriteContext&);
    static void Copy(ItemTypeReference& to, const ItemTypeReference& from, CopyContext&) { to = from; }
};
