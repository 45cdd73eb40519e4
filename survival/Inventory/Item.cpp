/*
 * Implements a live item from creation through stack changes to saving and loading. An item is
 * built from a definition, copied from another item or restored from JSON, and each path hooks the
 * item to its properties once they are in place, so a property change surfaces as the item's
 * PropertyChanged. The id is what ties a saved item to its definition: Restore reads it first and
 * OnAfterDeserialize then looks the definition up. The Serializer functions at the end route slot
 * contents through Save, Restore and the copy constructor.
 */
#include "survival/Inventory/Item.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"

Item::Item(ItemDefinition* definition, int count) {
    if (!definition) throw std::invalid_argument("Cannot create an item from a null item definition.");
    _definition = definition;
    _id = definition->Id();
    // With a stack size of 10, a count of -3 gives 1 and a count of 25 gives 10.
    _stackCount = count <= 0 ? 1 : std::min(count, definition->StackSize());
    for (const ItemPropertyGenerator& generator : definition->GetPropertyGenerators())
        if (auto property = generator.GenerateItemProperty()) _properties.push_back(std::move(property));
    ListenToProperties();
}

Item::Item(const Item& item) : Item(item, item._stackCount) {}

// The base is built fresh with IItem(), so subscribers of the source item are not carried over.
// Cloning keeps later property changes on one item from reaching the other, while the definition
// is shared.
Item::Item(const Item& item, int count)
    : IItem(), _id(item._id), _stackCount(count), _definition(item._definition) {
    for (const auto& property : item._properties) _properties.push_back(property->Clone());
    ListenToProperties();
}

// The handler captures this, which holds because the item owns its properties. Call it once per
// item, after the list is filled: a second call would raise PropertyChanged twice per change, and
// a property added later would go unheard.
void Item::ListenToProperties() {
    for (const auto& property : _properties) property->Changed.Add([this](ItemProperty&) { PropertyChanged.Raise(); });
}

const std::string& Item::Name() const {
    // Static, so the returned reference stays valid when there is no definition.
    static const std::string none;
    return _definition ? _definition->Name() : none;
}

void Item::SetStackCount(int count) {
    // Without a definition the upper bound is 0, so any count becomes 0. The max below keeps the
    // bounds in order, as std::clamp requires.
    const int stackSize = _definition ? _definition->StackSize() : 0;
    const int clamped = std::clamp(count, 0, std::max(stackSize, 0));
    if (clamped == _stackCount) return;
    _stackCount = clamped;
    StackCountChanged.Raise();
}

// Attached items weigh in once per unit of the stack: a base of 2.0 with a 0.5 attachment and a
// stack of 3 gives 7.5. Only the attachment's definition weight counts.
float Item::TotalWeight() const {
    if (!_definition) return 0;
    float weight = _definition->Weight();
    for (const auto& property : _properties) {
        // An item property with id 0 has nothing attached.
        if (property->Type() != ItemPropertyType::Item || property->ItemId() == 0) continue;
        if (const ItemDefinition* attached = DataIdReference<ItemDefinition>(property->ItemId()).Def())
            weight += attached->Weight();
    }
    return weight * static_cast<float>(_stackCount);
}

std::string Item::ToString() const { return fmt::format("Item Name: {} | Stack Size: {}", Name(), _stackCount); }

void Item::OnAfterDeserialize() { _definition = DataIdReference<ItemDefinition>(_id).Def(); }

nlohmann::json Item::Save() const {
    nlohmann::json json = nlohmann::json::object();
    engine::WriteContext context;
    engine::WriteField(json, "_id", _id, context);
    engine::WriteField(json, "_stackCount", _stackCount, context);
    nlohmann::json properties = nlohmann::json::array();
    for (const auto& property : _properties) {
        nlohmann::json saved = nlohmann::json::object();
        property->WriteFields(saved, context);
        properties.push_back(std::move(saved));
    }
    json["_properties"] = std::move(properties);
    return json;
}

std::shared_ptr<Item> Item::Restore(const nlohmann::json& json, engine::ReadContext& context) {
    if (!json.is_object()) {
        context.Problem("a saved item is not an object; its slot stays empty");
        return nullptr;
    }
    // The default constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<Item> item(new Item());
    engine::ReadField(json, "_id", item->_id, context);
    engine::ReadField(json, "_stackCount", item->_stackCount, context);
    if (auto it = json.find("_properties"); it != json.end() && it->is_array()) {
        for (const auto& saved : *it) {
            // A malformed property is skipped and the others still load.
            if (!saved.is_object()) continue;
            auto property = std::make_unique<ItemProperty>();
            property->ReadFields(saved, context);
            item->_properties.push_back(std::move(property));
        }
    }
    // Needs _id to be read already; the stack clamp further down in turn needs the definition
    // found here.
    item->OnAfterDeserialize();
    if (!item->_definition) {
        engine::Log::Warning(fmt::format(
            "A saved item of the definition id {} (stack of {}) is dropped from its slot: no item definition has "
            "that id any more.",
            item->_id, item->_stackCount));
        return nullptr;
    }
    // A count outside the kind's stack range cannot have been saved by a live item.
    item->_stackCount = std::clamp(item->_stackCount, 1, std::max(item->_definition->StackSize(), 1));
    item->ListenToProperties();
    return item;
}

void engine::Serializer<std::shared_ptr<IItem>>::Read(const nlohmann::json& j, std::shared_ptr<IItem>& item,
                                                      ReadContext& context) {
    item = j.is_null() ? nullptr : Item::Restore(j, context);
}

nlohmann::json engine::Serializer<std::shared_ptr<IItem>>::Write(const std::shared_ptr<IItem>& item, WriteContext&) {
    // The cast gives null both for an empty slot and for an IItem that is not an Item, and either
    // is written as null.
    const auto* saved = dynamic_cast<const Item*>(item.get());
    return saved ? saved->Save() : nlohmann::json(nullptr);
}

void engine::Serializer<std::shared_ptr<IItem>>::Copy(std::shared_ptr<IItem>& to, const std::shared_ptr<IItem>& from,
                                                      CopyContext&) {
    const auto* item = dynamic_cast<const Item*>(from.get());
    // Makes a separate item with its own properties, so the copy and the source do not share a
    // stack.
    to = item ? std::make_shared<Item>(*item) : nullptr;
}
