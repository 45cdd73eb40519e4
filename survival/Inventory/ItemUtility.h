#pragma once

#include <cstdint>
#include <string_view>

#include "survival/Inventory/IItem.h"

// Stack adjustment and property lookup on one item.
class ItemUtility {
public:
    // Adds to the stack (the item keeps it within 0..stack size); the size of the change actually made.
    static int AdjustStack(IItem& item, int amount);

    // The item's first property of that property-definition id; null when it has none.
    static ItemProperty* GetPropertyWithId(const IItem& item, int32_t id);
    static bool HasPropertyWithId(const IItem& item, int32_t id) { return GetPropertyWithId(item, id) != nullptr; }
    static bool TryGetPropertyWithId(const IItem& item, int32_t id, ItemProperty*& property) {
        property = GetPropertyWithId(item, id);
        return property != nullptr;
    }

    // The item's first property whose definition has exactly that name; null when it has none.
    static ItemProperty* GetPropertyWithName(const IItem& item, std::string_view name);
    static bool HasPropertyWithName(const IItem& item, std::string_view name) {
        return GetPropertyWithName(item, name) != nullptr;
    }
    static bool TryGetPropertyWithName(const IItem& item, std::string_view name, ItemProperty*& property) {
        property = GetPropertyWithName(item, name);
        return property != nullptr;
    }
};
