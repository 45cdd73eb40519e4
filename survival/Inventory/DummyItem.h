#pragma once

#include <memory>
#include <vector>

#include "survival/Inventory/IItem.h"
#include "survival/Inventory/ItemDefinition.h"

// Stands for "some items of this definition" when restrictions are asked about a definition rather
// than an instance. It has no properties and raises no events.
class DummyItem final : public IItem {
public:
    ItemDefinition* Definition() const override { return _definition; }
    void SetDefinition(ItemDefinition* definition) { _definition = definition; }
    const std::vector<std::unique_ptr<ItemProperty>>& Properties() const override {
        static const std::vector<std::unique_ptr<ItemProperty>> none;
        return none;
    }
    int32_t Id() const override { return _definition ? _definition->Id() : 0; }
    const std::string& Name() const override {
        static const std::string none;
        return _definition ? _definition->Name() : none;
    }
    int StackCount() const override { return _stackCount; }
    void SetStackCount(int count) override { _stackCount = count; }
    float TotalWeight() const override {
        return _definition ? _definition->Weight() * static_cast<float>(_stackCount) : 0.0f;
    }
    std::string ToString() const override { return "Item Name: " + Name() + " | Stack Size: " + std::to_string(_stackCount); }

private:
    // Raw: a dummy lives only for the one question asked with it, while its caller holds the definition.
    ItemDefinition* _definition = nullptr;
    int _stackCount = 0;
};
