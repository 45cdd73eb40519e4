#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "foundation/Definitions/GroupDefinition.h"
#include "survival/Inventory/ItemAction.h"

class ItemDefinition;

// A group of item kinds (food, tools), in "ItemCategories". Its base actions are offered for every
// member besides the member's own.
class ItemCategoryDefinition final : public GroupDefinition<ItemCategoryDefinition, ItemDefinition> {
    using Base = GroupDefinition<ItemCategoryDefinition, ItemDefinition>;
    CAMPER_FIELDS(ItemCategoryDefinition, Base, _baseActions)

public:
    const std::vector<engine::Ref<ItemAction>>& BaseActions() const { return _baseActions; }
    void SetBaseActions(std::vector<engine::Ref<ItemAction>> actions) { _baseActions = std::move(actions); }

private:
    std::vector<engine::Ref<ItemAction>> _baseActions;
};

#include "survival/Inventory/ItemDefinition.h"
