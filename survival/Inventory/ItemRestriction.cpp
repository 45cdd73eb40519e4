/*
 * Binds restrictions to their owner, copies them and converts them to and from JSON. Binding is
 * one-time and ends in a hook for derived types. Copying and reading both create an object through
 * the type registry and then fill its fields, so a derived restriction must be registered to
 * survive either. The shared pointer serializer passes its work to the unique pointer one, which
 * keeps a single saved form.
 */
#include "survival/Inventory/ItemRestriction.h"

#include <fmt/format.h>
#include "engine/Content/Localization.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

#include "engine/Core/Log.h"

std::string ItemRestriction::GetRejectionString() const {
    return engine::Localization::Translate("InventoryFullKey");
}

void ItemRestriction::InitializeWithContainer(IItemContainer* container) {
    // One flag covers both kinds of owner, so a restriction bound to an inventory is refused here
    // too.
    if (_isInitialized) {
        engine::Log::Error("This restriction has already been initialized.");
        return;
    }
    if (_container) {
        engine::Log::Error(
            "This restriction has already been initialized; invoke this method if the restriction has not "
            "been created via its constructor (i.e., Save & Load)");
        return;
    }
    if (!container) {
        engine::Log::Error("Cannot initialize restriction with a null container.");
        return;
    }
    _container = container;
    _isInitialized = true;
    // Called last, so an override already finds the container set and the restriction marked as
    // initialized.
    OnInitializedWithContainer(*container);
}

void ItemRestriction::InitializeWithInventory(IInventory* inventory) {
    if (_isInitialized) {
        engine::Log::Error("This restriction has already been initialized.");
        return;
    }
    if (_inventory) {
        engine::Log::Error(
            "Ensure that this restriction is initialized; invoke this method if the restriction has not been "
            "created via its constructor (i.e., Save & Load)");
        return;
    }
    if (!inventory) {
        engine::Log::Error("Cannot initialize restriction with a null inventory.");
        return;
    }
    _inventory = inventory;
    _isInitialized = true;
    OnInitializedWithInventory(*inventory);
}

std::unique_ptr<ItemRestriction> ItemRestriction::Clone() const {
    // Looked up by the runtime type, so a copy made through the base class is still of the derived
    // type. An unregistered type gives null.
    const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(*this)));
    std::unique_ptr<engine::Object> made = info ? info->create() : nullptr;
    auto* copy = dynamic_cast<ItemRestriction*>(made.get());
    if (!copy) return nullptr;
    // Ownership moves to the pointer returned below; without the release two owners would delete
    // the same object.
    made.release();
    engine::CopyContext context;
    copy->CopyFieldsFrom(*this, context);
    return std::unique_ptr<ItemRestriction>(copy);
}

void engine::Serializer<std::unique_ptr<ItemRestriction>>::Read(const nlohmann::json& j,
                                                                std::unique_ptr<ItemRestriction>& restriction,
                                                                ReadContext& context) {
    // Cleared first, so each early return leaves the place empty rather than holding an earlier
    // restriction. A JSON null is a valid empty place and reports no problem.
    restriction = nullptr;
    if (j.is_null()) return;
    const auto type = j.is_object() ? j.find("$type") : j.end();
    if (!j.is_object() || type == j.end() || !type->is_string()) {
        context.Problem("a saved restriction has no \"$type\"; it is left out");
        return;
    }
    const std::string& name = type->get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::Find(name);
    // The kind is checked before creating, so a name registered as something other than a record
    // is never instantiated. The cast below then turns away records that aren't restrictions.
    std::unique_ptr<Object> made = info && info->kind == TypeKind::Record ? info->create() : nullptr;
    auto* typed = dynamic_cast<ItemRestriction*>(made.get());
    if (!typed) {
        context.Problem(fmt::format("'{}' is not an item restriction; it is left out", name));
        return;
    }
    made.release();
    restriction.reset(typed);
    restriction->ReadFields(j, context);
}

nlohmann::json engine::Serializer<std::unique_ptr<ItemRestriction>>::Write(
    const std::unique_ptr<ItemRestriction>& restriction, WriteContext& context) {
    return Write(restriction.get(), context);
}

void engine::Serializer<std::shared_ptr<ItemRestriction>>::Read(const nlohmann::json& j,
                                                                std::shared_ptr<ItemRestriction>& restriction,
                                                                ReadContext& context) {
    std::unique_ptr<ItemRestriction> read;
    Serializer<std::unique_ptr<ItemRestriction>>::Read(j, read, context);
    // A refused entry arrives here as null and replaces whatever the pointer held before.
    restriction = std::move(read);
}

nlohmann::json engine::Serializer<std::shared_ptr<ItemRestriction>>::Write(
    const std::shared_ptr<ItemRestriction>& restriction, WriteContext& context) {
    return Serializer<std::unique_ptr<ItemRestriction>>::Write(restriction.get(), context);
}

nlohmann::json engine::Serializer<std::unique_ptr<ItemRestriction>>::Write(const ItemRestriction* restriction,
                                                                           WriteContext& context) {
    if (!restriction) return nullptr;
    nlohmann::json j = nlohmann::json::object();
    // The name comes from the object's actual type, not the base class, because Read needs it to
    // pick what to create.
    j["$type"] = TypeRegistry::NameOf(*restriction);
    restriction->WriteFields(j, context);
    return j;
}
