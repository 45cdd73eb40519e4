/*
 * Changes a stack by setting it and measuring the result, and finds properties by a linear scan
 * that skips null entries.
 */
#include "survival/Inventory/ItemUtility.h"

#include <cstdlib>

int ItemUtility::AdjustStack(IItem& item, int amount) {
    const int before = item.StackCount();
    item.SetStackCount(before + amount);
    // Read back because the item may limit the count: 8 plus 5 in a stack of 10 returns 2.
    return std::abs(item.StackCount() - before);
}

ItemProperty* ItemUtility::GetPropertyWithId(const IItem& item, int32_t id) {
    for (const auto& property : item.Properties())
        if (property && property->Id() == id) return property.get();
    return nullptr;
}

ItemProperty* ItemUtility::GetPropertyWithName(const IItem& item, std::string_view name) {
    for (const auto& property : item.Properties())
        if (property && property->Name() == name) return property.get();
    return nullptr;
}
