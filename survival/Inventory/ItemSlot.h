#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Core/Event.h"
#include "survival/Inventory/IItem.h"

class IItemContainer;
class ItemSlot;

// What a slot reports with each change. It stands outside the slot so the character layer can name
// it in the inventory's events without knowing slots.
struct ItemSlotCallbackArgs;

// Holds at most one live item and reports every change of it: a new item, its removal, a change of
// its stack and a change of one of its properties. A stack used up to 0 leaves the slot.
class ItemSlot {
public:
    enum class CallbackType : uint8_t { ItemAdded = 0, ItemRemoved = 1, StackChanged = 2, PropertyChanged = 3 };
    static std::string_view CallbackTypeName(CallbackType type);

    using CallbackArgs = ItemSlotCallbackArgs;

    ItemSlot() = default;
    explicit ItemSlot(std::shared_ptr<IItem> item) : _item(std::move(item)) {}
    ItemSlot(std::shared_ptr<IItem> item, IItemContainer* container);
    ItemSlot(const ItemSlot&) = delete;
    ItemSlot& operator=(const ItemSlot&) = delete;
    ~ItemSlot();

    bool HasItem() const { return _item != nullptr; }
    bool HasContainer() const { return _container != nullptr; }
    IItemContainer* Container() const { return _container; }
    void SetContainer(IItemContainer* container) { _container = container; }
    const std::shared_ptr<IItem>& Item() const { return _item; }
    // Nothing happens for the item already held.
    void SetItem(std::shared_ptr<IItem> item);

    // Binds the slot to its container once, and starts following the held item.
    void Initialize(IItemContainer* container);

    // The item's text, or "No Item".
    std::string ToString() const;

    engine::Event<const CallbackArgs&> ItemChanged;

    // Names a slot without keeping it: null once the slot is gone (its container freed with a station
    // or a scene), for a wait that may outlive it.
    class Handle {
    public:
        explicit Handle(ItemSlot& slot) : _slot(&slot), _alive(slot._alive) {}
        ItemSlot* Get() const { return _alive.expired() ? nullptr : _slot; }

    private:
        ItemSlot* _slot;
        std::weak_ptr<const bool> _alive;
    };

private:
    void Listen();
    void StopListening();
    void OnStackCountChanged();

    std::shared_ptr<IItem> _item;
    // Raw: a bound slot is owned by this container.
    IItemContainer* _container = nullptr;
    engine::EventToken _stackToken = 0;
    engine::EventToken _propertyToken = 0;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

struct ItemSlotCallbackArgs {
    ItemSlot* Slot = nullptr;
    ItemSlot::CallbackType Type = ItemSlot::CallbackType::ItemAdded;
    // "{slot} | Context: {type}".
    std::string ToString() const;
};
