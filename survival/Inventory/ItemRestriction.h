#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Serialization/SaveRecord.h"
#include "survival/Inventory/IItem.h"

class IItemContainer;
class IInventory;

// A rule of what may be added to one container or to a whole inventory: it cuts down the count of an
// item that may be added and names the reason for a refusal. Restrictions are saved records, so a
// container's restrictions are saved by their registered type name.
class ItemRestriction : public engine::SaveRecord {
public:
    enum class RestrictionMode { Container = 1, Inventory = 2 };

    IItemContainer* Container() const { return _container; }
    IInventory* Inventory() const { return _inventory; }
    bool IsInitialized() const { return _isInitialized; }
    RestrictionMode RestrictionType() const {
        return _container ? RestrictionMode::Container : RestrictionMode::Inventory;
    }

    // The count of `count` items like `item` that may be added.
    virtual int GetAllowedAddAmount(const IItem& item, int count) const = 0;
    // The translation of "InventoryFullKey".
    virtual std::string GetRejectionString() const;

    // Binding to one owner happens once; repeats and missing owners are logged errors.
    void InitializeWithContainer(IItemContainer* container);
    void InitializeWithInventory(IInventory* inventory);

    // An unbound copy with the same fields.
    std::unique_ptr<ItemRestriction> Clone() const;

protected:
    ItemRestriction() = default;
    virtual void OnInitializedWithContainer(IItemContainer&) {}
    virtual void OnInitializedWithInventory(IInventory&) {}

private:
    // Raw: a bound restriction is owned by the restriction list of this very container or inventory.
    IItemContainer* _container = nullptr;
    IInventory* _inventory = nullptr;
    bool _isInitialized = false;
};

// The first restriction in the list of exactly type T (not a kind derived from it); null when none.
template <class T>
T* FirstRestrictionOfType(const std::vector<std::unique_ptr<ItemRestriction>>& restrictions) {
    for (const auto& restriction : restrictions)
        if (restriction && typeid(*restriction) == typeid(T)) return static_cast<T*>(restriction.get());
    return nullptr;
}

// Saved as {"$type": registered name, fields...}; a type that is not a registered restriction is
// refused with a message and leaves its place empty.
template <>
struct engine::Serializer<std::unique_ptr<ItemRestriction>> {
    static void Read(const nlohmann::json& j, std::unique_ptr<ItemRestriction>& restriction,
                     ReadContext& context);
    static nlohmann::json Write(const std::unique_ptr<ItemRestriction>& restriction, WriteContext& context);
    // Both ownerships write this one form.
    static nlohmann::json Write(const ItemRestriction* restriction, WriteContext& context);
    static void Copy(std::unique_ptr<ItemRestriction>& to, const std::unique_ptr<ItemRestriction>& from,
                     CopyContext&) {
        to = from ? from->Clone() : nullptr;
    }
};

// Inventory-wide restrictions in saved records are shared pointers, which field readers can copy.
template <>
struct engine::Serializer<std::shared_ptr<ItemRestriction>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<ItemRestriction>& restriction,
                     ReadContext& context);
    static nlohmann::json Write(const std::shared_ptr<ItemRestriction>& restriction, WriteContext& context);
    static void Copy(std::shared_ptr<ItemRestriction>& to, const std::shared_ptr<ItemRestriction>& from,
                     CopyContext&) {
        to = from ? std::shared_ptr<ItemRestriction>(from->Clone()) : nullptr;
    }
};
