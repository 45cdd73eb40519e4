/*
 * Turns a designer's container description into a live ItemContainer, and reads, writes and copies
 * that description. The restrictions are built anew on each call, so containers made from one
 * description share none of them.
 */
#include "survival/Inventory/ContainerGenerator.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "survival/Inventory/ItemPropertyRestriction.h"
#include "survival/Inventory/ItemTagRestriction.h"

std::unique_ptr<ItemContainer> ContainerGenerator::GenerateContainer(IInventory* inventory) const {
    return std::make_unique<ItemContainer>(inventory, Name, MaxSize, GetAllRestrictions());
}

std::vector<std::unique_ptr<ItemRestriction>> ContainerGenerator::GetAllRestrictions() const {
    std::vector<std::unique_ptr<ItemRestriction>> restrictions;
    if (!RequiredTags.empty())
        restrictions.push_back(
            std::make_unique<ItemTagRestriction>(ItemTagRestriction::AllowType::OnlyWithTags, RequiredTags));
    if (!RequiredProperties.empty())
        restrictions.push_back(std::make_unique<ItemPropertyRestriction>(RequiredProperties));
    return restrictions;
}

void ContainerGenerator::ReadFields(const nlohmann::json& json, engine::ReadContext& context) {
    engine::ReadField(json, "Name", Name, context);
    engine::ReadField(json, "MaxSize", MaxSize, context);
    engine::ReadField(json, "RequiredTags", RequiredTags, context);
    engine::ReadField(json, "RequiredProperties", RequiredProperties, context);
    // Runs after the reads, which may have replaced MaxSize: a 0 or -5 from a file becomes 1,
    // while 12 stays 12.
    MaxSize = std::max(MaxSize, 1);
}

void ContainerGenerator::WriteFields(nlohmann::json& json, engine::WriteContext& context) const {
    engine::WriteField(json, "Name", Name, context);
    engine::WriteField(json, "MaxSize", MaxSize, context);
    engine::WriteField(json, "RequiredTags", RequiredTags, context);
    engine::WriteField(json, "RequiredProperties", RequiredProperties, context);
}

// Plain assignment gives the copy its own strings and lists, so the context is not needed.
void ContainerGenerator::CopyFieldsFrom(const ContainerGenerator& other, engine::CopyContext&) { *this = other; }
