#pragma once

#include <vector>

#include "engine/Core/Ref.h"
#include "foundation/Definitions/GroupDefinition.h"
#include "survival/Inventory/ItemAction.h"

class ItemDefinition;

// A group of item kinds (food, tools), in "ItemCategories". Its base actions are offered for every
// member besides the member's own.
class ItemCategoryDefinition final : public GroupDefinition<ItemCategoryDefinition, ItemDefinition> {
    using Base = GroupDefinition<ItemCategoryDefinition, ItemDefinition>;

public:
    void ReadFields(const nlohmann::json& json, engine::ReadContext& context) override {
        Base::ReadFields(json, context);
        engine::ReadField(json, "_baseActions", _baseActions, context);
    }
    void WriteFields(nlohmann::json& json, engine::WriteContext& context) const override {
        Base::WriteFields(json, context);
        engine::WriteField(json, "_baseActions", _baseActions, context);
    }
    void CopyFieldsFrom(const engine::Object& source, engine::CopyContext& context) override {
        Base::CopyFieldsFrom(source, context);
        engine::CopyField(_baseActions, static_cast<const ItemCategoryDefinition&>(source)._baseActions, context);
    }

    const std::vector<engine::Ref<ItemAction>>& BaseActions() const { return _baseActions; }
    void SetBaseActions(std::vector<engine::Ref<ItemAction>> actions) { _baseActions = std::move(actions); }

private:
    std::vector<engine::Ref<ItemAction>> _baseActions;
};

#include "survival/Inventory/ItemDefinition.h"
