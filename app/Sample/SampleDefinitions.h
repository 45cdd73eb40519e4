#pragma once

#include <string>

#include "engine/Content/ImageAsset.h"
#include "foundation/Definitions/GroupDefinition.h"
#include "foundation/Definitions/GroupMemberDefinition.h"

// Two game-neutral definition kinds of the sample content: items in "SampleItems" (the "s" folder)
// and categories in "SampleCategories" (the "ies" folder).
namespace sample {

class SampleItemDefinition;

class SampleCategoryDefinition final
    : public GroupDefinition<SampleCategoryDefinition, SampleItemDefinition> {};

class SampleItemDefinition final
    : public GroupMemberDefinition<SampleItemDefinition, SampleCategoryDefinition> {
    using Base = GroupMemberDefinition<SampleItemDefinition, SampleCategoryDefinition>;
    CAMPER_FIELDS(SampleItemDefinition, Base, _itemName, _description, _icon)

public:
    const std::string& Name() const override { return _itemName; }
    void SetName(std::string name) override {
        _itemName = std::move(name);
        NameChanged();
    }
    std::string Description() const override { return _description; }
    engine::ImageAsset* Icon() const override { return _icon.Get(); }

private:
    std::string _itemName;
    std::string _description;
    engine::Ref<engine::ImageAsset> _icon;
};

}  // namespace sample
