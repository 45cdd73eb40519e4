#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "survival/Inventory/IItem.h"
#include "survival/Inventory/ItemDefinition.h"

// A live item: one definition (by id), a stack count and its properties. Only the id, the count and
// the properties are saved; the definition is looked up again after loading.
class Item final : public IItem {
public:
    // Throws std::invalid_argument for a missing definition. The count is clamped to 1..stack size.
    Item(ItemDefinition* definition, int count);
    // Copies with cloned properties; the second form takes the count as it comes.
    Item(const Item& item);
    Item(const Item& item, int count);
    Item& operator=(const Item&) = delete;
    ~Item() override = default;

    // Null once the definition has been unloaded: the item then reads as one without a definition.
    ItemDefinition* Definition() const override { return _definition.Get(); }
    const std::vector<std::unique_ptr<ItemProperty>>& Properties() const override { return _properties; }
    int32_t Id() const override { return _id; }
    const std::string& Name() const override;
    int StackCount() const override { return _stackCount; }
    // Clamped to 0..stack size; StackCountChanged only when the stored count changes.
    void SetStackCount(int count) override;
    float TotalWeight() const override;
    // "Item Name: Apple | Stack Size: 3".
    std::string ToString() const override;

    void OnBeforeSerialize() {}
    void OnAfterDeserialize();

    // The saved form {"_id", "_stackCount", "_properties"}. A definition that no longer exists gives
    // null (and one log line), so the slot that held it comes back empty.
    nlohmann::json Save() const;
    static std::shared_ptr<Item> Restore(const nlohmann::json& json, engine::ReadContext& context);

private:
    Item() = default;
    void ListenToProperties();

    int32_t _id = 0;
    int _stackCount = 0;
    std::vector<std::unique_ptr<ItemProperty>> _properties;
    engine::Ref<ItemDefinition> _definition;
};

// Items in slots are saved by value: null for an empty slot.
template <>
struct engine::Serializer<std::shared_ptr<IItem>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<IItem>& item, ReadContext& context);
    static nlohmann::json Write(const std::shared_ptr<IItem>& item, WriteContext&);
    static void Copy(std::shared_ptr<IItem>& to, const std::shared_ptr<IItem>& from, CopyContext&);
};
