/*
 * Follows the item it holds and passes that item's events on as its own. Listening starts when a
 * container is bound or an item is set, and the two tokens record the subscriptions so they can be
 * withdrawn. Every change of the held item goes through SetItem, which moves the subscriptions
 * from the old item to the new one.
 */
#include "survival/Inventory/ItemSlot.h"

#include <fmt/format.h>

#include "engine/Core/Log.h"

std::string_view ItemSlot::CallbackTypeName(CallbackType type) {
    switch (type) {
        case CallbackType::ItemAdded: return "ItemAdded";
        case CallbackType::ItemRemoved: return "ItemRemoved";
        case CallbackType::StackChanged: return "StackChanged";
        case CallbackType::PropertyChanged: return "PropertyChanged";
    }
    return "Unknown";
}

std::string ItemSlotCallbackArgs::ToString() const {
    return fmt::format("{} | Context: {}", Slot ? Slot->ToString() : "No Item", ItemSlot::CallbackTypeName(Type));
}

ItemSlot::ItemSlot(std::shared_ptr<IItem> item, IItemContainer* container) : _item(std::move(item)) {
    Initialize(container);
}

// The item may outlive the slot (it can be held elsewhere), so it must not keep calling back here.
ItemSlot::~ItemSlot() { StopListening(); }

void ItemSlot::Initialize(IItemContainer* container) {
    if (_container) {
        engine::Log::Error("Container already initialized.");
        return;
    }
    if (!container) {
        engine::Log::Error("Cannot initialize slot with a null container.");
        return;
    }
    // A slot built with only an item isn't listening yet. The token check keeps one that already
    // got its item through SetItem from subscribing twice.
    if (_item && !_stackToken) Listen();
    _container = container;
}

void ItemSlot::SetItem(std::shared_ptr<IItem> item) {
    if (item == _item) return;
    // Must come before the item is replaced, since the tokens belong to the old item.
    StopListening();
    _item = std::move(item);
    if (_item) Listen();
    // Replacing one item directly with another reports only ItemAdded, with no ItemRemoved for the
    // old one.
    ItemChanged.Raise(CallbackArgs{this, _item ? CallbackType::ItemAdded : CallbackType::ItemRemoved});
}

std::string ItemSlot::ToString() const { return _item ? _item->ToString() : "No Item"; }

void ItemSlot::Listen() {
    _stackToken = _item->StackCountChanged.Add([this] { OnStackCountChanged(); });
    _propertyToken =
        _item->PropertyChanged.Add([this] { ItemChanged.Raise(CallbackArgs{this, CallbackType::PropertyChanged}); });
}

void ItemSlot::StopListening() {
    if (!_item) return;
    if (_stackToken) _item->StackCountChanged.Remove(_stackToken);
    if (_propertyToken) _item->PropertyChanged.Remove(_propertyToken);
    _stackToken = _propertyToken = 0;
}

void ItemSlot::OnStackCountChanged() {
    // A used-up stack is reported as ItemRemoved, not as StackChanged.
    if (_item->StackCount() <= 0)
        SetItem(nullptr);
    else
        ItemChanged.Raise(CallbackArgs{this, CallbackType::StackChanged});
}
