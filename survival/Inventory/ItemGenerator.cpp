/*
 * Turns a generation rule into a new item in two steps: the method picks a definition, then a
 * stack count is drawn. A pick without a result passes through as null and ends in no item, while
 * a method outside the enumeration throws. Counts are raised to at least 1 after reading but not
 * in the constructor, so a rule made in code can still hold a count of 0.
 */
#include "survival/Inventory/ItemGenerator.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Content/Serialization.h"
#include "engine/Math/Random.h"
#include "foundation/Utilities/CollectionExtensions.h"

namespace {
ItemDefinition* RandomMember(const ItemCategoryDefinition* category) {
    if (!category) return nullptr;
    return CollectionExtensions::SelectRandom(category->Members()).Get();
}
}  // namespace

ItemGenerator::ItemGenerator(ItemGenerationMethod method, DataIdReference<ItemDefinition> item,
                             DataIdReference<ItemCategoryDefinition> category, int minCount, int maxCount)
    : _method(method), _item(item), _category(category), _minCount(minCount), _maxCount(maxCount) {}

ItemDefinition* ItemGenerator::GetItemDefinition() const {
    switch (_method) {
        case ItemGenerationMethod::Specific:
            return _item.Def();
        case ItemGenerationMethod::Random:
            // Two draws, category first and member second, so kinds in small categories come up
            // more often. With even draws over categories of 2 and 10 members, a kind has a chance
            // of 1 in 4 in the first and 1 in 20 in the second.
            return RandomMember(CollectionExtensions::SelectRandom(ItemCategoryDefinition::Definitions()));
        case ItemGenerationMethod::RandomFromCategory:
            return RandomMember(_category.Def());
    }
    // Reached when _method holds a number that no case names, which an enum with a fixed
    // underlying type can do.
    throw std::out_of_range("ItemGenerator: the generation method is outside ItemGenerationMethod");
}

std::shared_ptr<Item> ItemGenerator::GenerateItem() const { return CreateItem(GetItemDefinition()); }

std::shared_ptr<Item> ItemGenerator::CreateItem(ItemDefinition* definition) const {
    // Both ends included: the integer draw leaves its upper end out.
    const int count = _maxCount < _minCount ? _minCount : engine::Random::Range(_minCount, _maxCount + 1);
    // Tested after the count is drawn, so a null definition still uses a random draw when the
    // range is in order.
    if (count == 0 || !definition) return nullptr;
    return std::make_shared<Item>(definition, count);
}

void ItemGenerator::ReadFields(const nlohmann::json& json, engine::ReadContext& context) {
    engine::ReadField(json, "_method", _method, context);
    engine::ReadField(json, "_item", _item, context);
    engine::ReadField(json, "_category", _category, context);
    engine::ReadField(json, "_minCount", _minCount, context);
    engine::ReadField(json, "_maxCount", _maxCount, context);
    OnAfterDeserialize();
}

void ItemGenerator::WriteFields(nlohmann::json& json, engine::WriteContext& context) const {
    engine::WriteField(json, "_method", _method, context);
    engine::WriteField(json, "_item", _item, context);
    engine::WriteField(json, "_category", _category, context);
    engine::WriteField(json, "_minCount", _minCount, context);
    engine::WriteField(json, "_maxCount", _maxCount, context);
}

// Takes the counts over as they are, without the raise to 1 that follows reading.
void ItemGenerator::CopyFieldsFrom(const ItemGenerator& other, engine::CopyContext&) { *this = other; }

// Each count is raised on its own and their order is left alone: 3 and 0 become 3 and 1, which
// CreateItem then treats as exactly 3.
void ItemGenerator::OnAfterDeserialize() {
    _minCount = std::max(_minCount, 1);
    _maxCount = std::max(_maxCount, 1);
}
