#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Event.h"
#include "survival/Inventory/ItemProperty.h"

class ItemDefinition;

// A live item as containers, slots and restrictions see it: a kind, a stack count and properties.
class IItem {
public:
    virtual ~IItem() = default;

    virtual ItemDefinition* Definition() const = 0;
    virtual const std::vector<std::unique_ptr<ItemProperty>>& Properties() const = 0;
    virtual int32_t Id() const = 0;
    virtual const std::string& Name() const = 0;
    virtual int StackCount() const = 0;
    virtual void SetStackCount(int count) = 0;
    // Kilograms of the whole stack, attachments included.
    virtual float TotalWeight() const = 0;
    virtual std::string ToString() const = 0;

    engine::Event<> StackCountChanged;
    engine::Event<> PropertyChanged;
};
