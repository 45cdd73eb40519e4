#pragma once

#include <string>
#include <string_view>

#include "foundation/Definitions/DataDefinition.h"

// A label item kinds carry ("Wieldable", "Clothing") that containers and actions test, in "ItemTags".
class ItemTagDefinition final : public DataDefinition<ItemTagDefinition> {
    CAMPER_FIELDS(ItemTagDefinition, DataDefinition<ItemTagDefinition>, _tagName)

public:
    static constexpr std::string_view UNTAGGED = "Untagged";

    const std::string& Name() const override { return _tagName; }
    void SetName(std::string name) override {
        _tagName = std::move(name);
        NameChanged();
    }
    std::string FullName() const override { return _tagName; }

private:
    // The tag's name; tags have no group, so it is also the full name.
    std::string _tagName;
};
