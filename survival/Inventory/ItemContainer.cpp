/*
 * Keeps a row of item slots and serves adds, removals and counts by id from its own bookkeeping.
 * Each slot's ItemChanged event reaches OnSlotChanged, where TrackSlot updates _slotIds, _idSlots
 * and _firstEmpty before the container's listeners are told; the methods that look for an id or
 * for room rely on these three. Additions pass the inventory's restrictions and then the
 * container's own through AllowedBy. A container built with an inventory pointer is bound at once,
 * while one from Restore stays unbound until Initialize is called.
 */
#include "survival/Inventory/ItemContainer.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"
#include "survival/Inventory/IInventory.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemWeightRestriction.h"

ItemContainer::ItemContainer(std::string name, std::vector<std::unique_ptr<ItemRestriction>> restrictions)
    : _name(name.empty() ? std::string(DEFAULT_NAME) : std::move(name)),
      _restrictions(std::move(restrictions)) {
    // Null entries are dropped here, so Initialize can dereference each restriction unchecked.
    std::erase(_restrictions, nullptr);
}

ItemContainer::ItemContainer(IInventory* inventory, std::string name, int size,
                             std::vector<std::unique_ptr<ItemRestriction>> restrictions)
    : ItemContainer(std::move(name), std::move(restrictions)) {
    // The slots are made before Initialize, which then binds them all in one pass.
    const int count = std::clamp(size, 0, MAX_CAPACITY);
    _slots.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) AppendSlot();
    Initialize(inventory);
}

// The restrictions go before the slots and the events they listen to; nothing is raised meanwhile.
ItemContainer::~ItemContainer() = default;

ItemSlot& ItemContainer::operator[](int index) const {
    if (index < 0 || index >= Capacity())
        throw std::out_of_range(fmt::format("slot {} of a container with {} slots", index, Capacity()));
    return *_slots[static_cast<size_t>(index)];
}

ItemSlot& ItemContainer::AppendSlot() {
    const size_t index = _slots.size();
    auto& slot = _slots.emplace_back(std::make_unique<ItemSlot>());
    _slotIds.push_back(0);
    // The captured index stays right because slots are only ever added and dropped at the end of
    // the row. The listener is attached before the slot can receive an item, so no item goes
    // untracked.
    slot->ItemChanged.Add([this, index](const ItemSlot::CallbackArgs& args) { OnSlotChanged(index, args); });
    _firstEmpty = std::min(_firstEmpty, static_cast<int>(index));
    // Slots added by a later growth are bound here, because Initialize does its work only once.
    if (_isInitialized) slot->Initialize(this);
    return *slot;
}

void ItemContainer::Initialize(IInventory* inventory) {
    if (_isInitialized) return;
    // Set before the binding, so a call back into Initialize returns at once. A second call
    // changes nothing, not even the inventory.
    _isInitialized = true;
    _inventory = inventory;
    for (auto& slot : _slots)
        if (slot->Container() != this) slot->Initialize(this);
    for (auto& restriction : _restrictions)
        if (restriction->Container() != this) restriction->InitializeWithContainer(this);
}

// Brings the bookkeeping in line with what the slot holds now, by comparing its id with the
// recorded one. A repeated event, or a swap for an item of the same id, therefore changes nothing
// and cannot count a holder twice.
void ItemContainer::TrackSlot(size_t index) {
    const auto& item = _slots[index]->Item();
    const int32_t id = item ? item->Id() : 0;
    const int32_t previous = _slotIds[index];
    if (id == previous) return;
    _slotIds[index] = id;
    const int at = static_cast<int>(index);
    // Only the count drops; `first` may now lie below the lowest holder, which is still a valid
    // place to start a search. The entry stays in the map with a count of 0, so lookups must test
    // the count as well as the presence.
    if (previous != 0) --_idSlots[previous].count;
    if (id == 0) {
        _firstEmpty = std::min(_firstEmpty, at);
        return;
    }
    IdSlots& slots = _idSlots[id];
    // With no holders left the old `first` is meaningless and is replaced. Otherwise it only moves
    // down: with `first` at 4, a new holder in slot 2 makes it 2, and one in slot 7 leaves it at
    // 4.
    slots.first = slots.count == 0 ? at : std::min(slots.first, at);
    ++slots.count;
}

void ItemContainer::OnSlotChanged(size_t index, const ItemSlot::CallbackArgs& args) {
    // Tracking comes first, so listeners of the events below can already look up the new state by
    // id. Other changes leave the id in the slot alone and need no tracking.
    if (args.Type == ItemSlot::CallbackType::ItemAdded || args.Type == ItemSlot::CallbackType::ItemRemoved)
        TrackSlot(index);
    if (args.Type != ItemSlot::CallbackType::PropertyChanged) ContainerChanged.Raise();
    SlotChanged.Raise(args);
}

int ItemContainer::FindEmpty(int from, int end) {
    int i = std::max(from, 0);
    while (i < end && _slotIds[static_cast<size_t>(i)] != 0) ++i;
    // The result may become the new bound only if the search began at or below the old one. A
    // search from slot 6 with the bound at 2 says nothing about slots 2 to 5, so the bound is left
    // as it was.
    if (from <= _firstEmpty) _firstEmpty = i;
    return i;
}

// Asking for the present size, after clamping, raises no event. When shrinking, the items of the
// dropped slots are moved while those slots still exist, then the row is cut, and CapacityChanged
// comes last, when all bookkeeping fits the new size.
std::vector<std::shared_ptr<IItem>> ItemContainer::SetCapacity(int capacity) {
    capacity = std::clamp(capacity, 0, MAX_CAPACITY);
    const int previous = Capacity();
    std::vector<std::shared_ptr<IItem>> leftovers;
    if (capacity == previous) return leftovers;
    if (capacity > previous) {
        for (int i = previous; i < capacity; ++i) AppendSlot();
    } else {
        for (int i = capacity; i < previous; ++i) {
            ItemSlot& dropped = *_slots[static_cast<size_t>(i)];
            std::shared_ptr<IItem> item = dropped.Item();
            if (!item) continue;
            // Emptied through SetItem, so that the slot's event takes it out of _idSlots. Cutting
            // off a filled slot would leave its id counted as held for good.
            dropped.SetItem(nullptr);
            // A stack may be placed in part: if 5 of 8 fit, the same item object is handed back
            // with the remaining 3.
            if (!Rehome(item, capacity)) leftovers.push_back(std::move(item));
        }
        _slots.resize(static_cast<size_t>(capacity));
        _slotIds.resize(static_cast<size_t>(capacity));
        // Emptying a dropped slot can leave the bound beyond the new end, so it is pulled back.
        _firstEmpty = std::min(_firstEmpty, capacity);
        if (!leftovers.empty()) {
            std::string names;
            for (const auto& item : leftovers) names += (names.empty() ? "" : ", ") + item->ToString();
            engine::Log::Warning(
                fmt::format("The container '{}' shrank from {} to {} slots; {} item(s) found no free slot "
                            "and were handed back: {}",
                            _name, previous, capacity, leftovers.size(), names));
        }
    }
    CapacityChanged.Raise(previous, capacity);
    return leftovers;
}

// Works without asking the restrictions, as the item was already in this container. The item's own
// count is lowered as stacks take from it, so on a false return it holds exactly what found no
// room.
bool ItemContainer::Rehome(const std::shared_ptr<IItem>& item, int end) {
    const ItemDefinition* definition = item->Definition();
    const int stackSize = definition ? definition->StackSize() : 1;
    // Topping up stacks of the same kind first keeps slots free for what cannot stack.
    for (int i = 0; i < end && stackSize > 1 && item->StackCount() > 0; ++i) {
        if (_slotIds[static_cast<size_t>(i)] != item->Id()) continue;
        IItem& held = *_slots[static_cast<size_t>(i)]->Item();
        // With a stack size of 10, a held stack of 7 and 5 to place, 3 are taken: the held stack
        // becomes 10 and 2 go on to the next one. A full stack gives 0 and is skipped.
        const int take = std::min(stackSize - held.StackCount(), item->StackCount());
        if (take <= 0) continue;
        held.SetStackCount(held.StackCount() + take);
        item->SetStackCount(item->StackCount() - take);
    }
    if (item->StackCount() <= 0) return true;
    const int empty = FindEmpty(_firstEmpty, end);
    if (empty >= end) return false;
    _slots[static_cast<size_t>(empty)]->SetItem(item);
    return true;
}

std::vector<std::shared_ptr<IItem>> ItemContainer::IncreaseCapacity(int amount) {
    // A negative amount shrinks the container and may return items. Starting from 1000 slots, an
    // increase of 100 ends at 1024.
    return SetCapacity(std::clamp(Capacity() + amount, 0, MAX_CAPACITY));
}

// Hands the count from one restriction to the next, each seeing what the one before left: 10
// asked, 6 allowed by the first and 4 of those by the second gives 4. `refusing` is set only by
// the restriction that brings the count to 0 or less; a mere reduction leaves it untouched.
int ItemContainer::AllowedBy(const std::vector<std::unique_ptr<ItemRestriction>>& restrictions,
                             const IItem& item, int count, const ItemRestriction*& refusing) const {
    for (const auto& restriction : restrictions) {
        if (!restriction) continue;
        count = restriction->GetAllowedAddAmount(item, count);
        if (count <= 0) {
            refusing = restriction.get();
            return 0;
        }
    }
    return count;
}

int ItemContainer::GetAllowedCount(const IItem* item, int count) const {
    const ItemRestriction* refusing = nullptr;
    if (!item) return 0;
    // The container's own restrictions are asked only about what the inventory's let through. Free
    // room plays no part in the answer.
    if (IInventory* inventory = _inventory.Get();
        inventory && (count = AllowedBy(inventory->Restrictions(), *item, count, refusing)) <= 0) return 0;
    return AllowedBy(_restrictions, *item, count, refusing);
}

int ItemContainer::GetAllowedCount(const IItem* item, int count, std::string& rejectReason) const {
    rejectReason.clear();
    if (!item) {
        rejectReason = ITEM_IS_NULL_REJECTION;
        return 0;
    }
    const ItemRestriction* refusing = nullptr;
    if (_inventory) count = AllowedBy(_inventory->Restrictions(), *item, count, refusing);
    // Skipped after a refusal by the inventory, so the reason comes from the first restriction
    // that refused. A count that was only reduced returns with an empty reason.
    if (!refusing) count = AllowedBy(_restrictions, *item, count, refusing);
    if (refusing) {
        rejectReason = refusing->GetRejectionString();
        return 0;
    }
    return count;
}

int ItemContainer::GetAllowedCount(ItemDefinition* definition, int count) const {
    if (!definition) return 0;
    // One item of the kind, so weight limits weigh what is asked for rather than nothing.
    DummyItem one;
    one.SetDefinition(definition);
    one.SetStackCount(1);
    return GetAllowedCount(&one, count);
}

// Returns how many units went in, which can be fewer than offered. For a stackable item the passed
// object never enters a slot: its units go into held stacks or new items. If 5 of 8 are taken, it
// keeps 3 and the result is 5.
int ItemContainer::AddItem(const std::shared_ptr<IItem>& item) {
    if (!item || GetAllowedCount(item.get(), item->StackCount()) <= 0) return 0;
    ItemDefinition* definition = item->Definition();
    if (!definition) return 0;
    if (definition->StackSize() > 1) {
        const int added = AddItemWithDefinition(definition, item->StackCount());
        item->SetStackCount(item->StackCount() - added);
        return added;
    }
    const int empty = FindEmpty(_firstEmpty, Capacity());
    if (empty >= Capacity()) return 0;
    _slots[static_cast<size_t>(empty)]->SetItem(item);
    return 1;
}

int ItemContainer::AddItem(int32_t id, int amount) {
    ItemDefinition* definition = DataIdReference<ItemDefinition>(id).Def();
    return definition ? AddItemWithDefinition(definition, amount) : 0;
}

// Adds up to the allowed amount and returns what found room. Each step reads the count back from
// the item instead of assuming it took everything, so a limit kept by the item itself is respected
// and the rest moves on to the next slot.
int ItemContainer::AddItemWithDefinition(ItemDefinition* definition, int amount) {
    const int allowed = GetAllowedCount(definition, amount);
    if (allowed <= 0) return 0;
    const int32_t id = definition->Id();
    const int stackSize = definition->StackSize();
    const int end = Capacity();
    int added = 0;
    auto held = _idSlots.find(id);
    if (stackSize <= 1 || held == _idSlots.end() || held->second.count == 0) {
        // No stack of the kind can take more, so only empty slots matter.
        for (int i = FindEmpty(_firstEmpty, end); i < end && added < allowed; i = FindEmpty(i + 1, end)) {
            auto item = std::make_shared<Item>(definition, allowed - added);
            added += item->StackCount();
            _slots[static_cast<size_t>(i)]->SetItem(std::move(item));
        }
        return added;
    }
    // Slots below both bounds are neither empty nor holders of this id, so they can be skipped.
    // The walk then goes strictly by index: with an empty slot 2 and a stack in slot 5, a new item
    // is made in slot 2 before the stack is topped up.
    const int first = std::min(_firstEmpty, held->second.first);
    for (int i = first; i < end && added < allowed; ++i) {
        const int32_t slotId = _slotIds[static_cast<size_t>(i)];
        ItemSlot& slot = *_slots[static_cast<size_t>(i)];
        if (slotId == id) {
            IItem& item = *slot.Item();
            const int before = item.StackCount();
            item.SetStackCount(before + (allowed - added));
            added += item.StackCount() - before;
        } else if (slotId == 0) {
            auto item = std::make_shared<Item>(definition, allowed - added);
            added += item->StackCount();
            slot.SetItem(std::move(item));
        }
    }
    return added;
}

// Matches the very object, not an equal item or one of the same id, and takes out its whole stack.
bool ItemContainer::RemoveItem(const IItem* item) {
    if (!item) return false;
    for (auto& slot : _slots) {
        if (slot->Item().get() != item) continue;
        slot->SetItem(nullptr);
        return true;
    }
    return false;
}

// Takes from the lowest slots first and returns the number removed, which is less than asked when
// the container holds too little. The walk ends after the last holder, so the slots behind it are
// not visited.
int ItemContainer::RemoveItem(int32_t id, int amount) {
    auto held = _idSlots.find(id);
    if (amount <= 0 || id == 0 || held == _idSlots.end() || held->second.count == 0) return 0;
    // Copied: listeners of the slots may touch the bookkeeping while stacks change.
    const IdSlots at = held->second;
    int holders = at.count;
    int removed = 0;
    const int end = Capacity();
    for (int i = at.first; i < end && holders > 0 && removed < amount; ++i) {
        if (_slotIds[static_cast<size_t>(i)] != id) continue;
        // True only at the first holder met, when nothing has been counted off yet. Its index is
        // the exact lowest position, so the stored bound is tightened for later searches.
        if (holders == at.count) _idSlots[id].first = i;
        --holders;
        // Kept by value: a stack brought to 0 leaves the slot while it is lowered.
        std::shared_ptr<IItem> item = _slots[static_cast<size_t>(i)]->Item();
        const int before = item->StackCount();
        // To remove 7 from stacks of 5 and 4, the first goes to 0 and the second to 2.
        item->SetStackCount(std::max(before - (amount - removed), 0));
        removed += before - item->StackCount();
    }
    return removed;
}

int ItemContainer::GetItemCount(int32_t id) const {
    auto held = _idSlots.find(id);
    if (id == 0 || held == _idSlots.end()) return 0;
    int total = 0;
    int holders = held->second.count;
    // Starts at the bound and stops once every holder is counted: with 2 holders and `first` at 3,
    // slots 0 to 2 are skipped and the walk ends at the second match.
    for (int i = held->second.first; i < Capacity() && holders > 0; ++i) {
        if (_slotIds[static_cast<size_t>(i)] != id) continue;
        total += _slots[static_cast<size_t>(i)]->Item()->StackCount();
        --holders;
    }
    return total;
}

bool ItemContainer::ContainsItem(const IItem* item) const {
    if (!item) return false;
    return std::any_of(_slots.begin(), _slots.end(),
                       [&](const auto& slot) { return slot->Item().get() == item; });
}

bool ItemContainer::ContainsItemWithId(int32_t id) const {
    auto held = _idSlots.find(id);
    return id != 0 && held != _idSlots.end() && held->second.count > 0;
}

ItemWeightRestriction* ItemContainer::WeightRestriction() const {
    return FirstRestrictionOfType<ItemWeightRestriction>(_restrictions);
}

void ItemContainer::SetContainerWeightLimit(float value) {
    ItemWeightRestriction* weight = WeightRestriction();
    if (!weight) {
        engine::Log::Warning("Bu container'da ağırlık kısıtlaması yok.");
        return;
    }
    weight->SetMaxWeight(value);
    // The limit is read back from the restriction, so the log shows the value in force, not the
    // one asked for.
    engine::Log::Info(fmt::format("Yeni taşıma kapasitesi: {} KG", weight->MaxWeight()));
}

void ItemContainer::IncreaseContainerWeightLimit(float amount) {
    ItemWeightRestriction* weight = WeightRestriction();
    // Without a weight restriction the amount passed on is never applied; the call only reaches
    // the warning in SetContainerWeightLimit.
    SetContainerWeightLimit(weight ? weight->MaxWeight() + amount : amount);
}

nlohmann::json ItemContainer::Save() const {
    engine::WriteContext context;
    nlohmann::json json = nlohmann::json::object();
    json["_name"] = _name;
    nlohmann::json slots = nlohmann::json::array();
    // Empty slots are written too, so each item keeps its index and the array length records the
    // capacity.
    for (const auto& slot : _slots)
        slots.push_back(engine::Serializer<std::shared_ptr<IItem>>::Write(slot->Item(), context));
    json["_slots"] = std::move(slots);
    engine::WriteField(json, "_restrictions", _restrictions, context);
    return json;
}

std::unique_ptr<ItemContainer> ItemContainer::Restore(const nlohmann::json& json,
                                                      engine::ReadContext& context) {
    if (!json.is_object()) {
        context.Problem("a saved container is not an object; it is left out");
        return nullptr;
    }
    std::string name;
    engine::ReadField(json, "_name", name, context);
    std::vector<std::unique_ptr<ItemRestriction>> restrictions;
    if (auto saved = json.find("_restrictions"); saved != json.end() && saved->is_array()) {
        // Entries are read one at a time, so one that yields no restriction is left out while the
        // others are kept.
        for (const auto& entry : *saved) {
            std::unique_ptr<ItemRestriction> restriction;
            engine::Serializer<std::unique_ptr<ItemRestriction>>::Read(entry, restriction, context);
            if (restriction) restrictions.push_back(std::move(restriction));
        }
    }
    std::unique_ptr<ItemContainer> container(new ItemContainer(std::move(name), std::move(restrictions)));
    if (auto slots = json.find("_slots"); slots != json.end() && slots->is_array()) {
        // Saved slots beyond the 1024th are not read.
        const size_t count = std::min(slots->size(), static_cast<size_t>(MAX_CAPACITY));
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<IItem> item;
            engine::Serializer<std::shared_ptr<IItem>>::Read((*slots)[i], item, context);
            // A slot is appended even when no item came back, which keeps the later items at their
            // saved indices. Restrictions are not asked here.
            container->AppendSlot().SetItem(std::move(item));
        }
    }
    return container;
}

void engine::Serializer<std::shared_ptr<ItemContainer>>::Read(const nlohmann::json& j,
                                                              std::shared_ptr<ItemContainer>& container,
                                                              ReadContext& context) {
    container = j.is_null() ? nullptr : ItemContainer::Restore(j, context);
}

nlohmann::json engine::Serializer<std::shared_ptr<ItemContainer>>::Write(const std::shared_ptr<ItemContainer>& container,
                                                                        WriteContext&) {
    return container ? container->Save() : nlohmann::json(nullptr);
}

void engine::Serializer<std::shared_ptr<ItemContainer>>::Copy(std::shared_ptr<ItemContainer>& to,
                                                              const std::shared_ptr<ItemContainer>& from,
                                                              CopyContext&) {
    // Copies by saving and restoring, so the copy has slots and restrictions of its own and, like
    // a loaded container, belongs to no inventory until Initialize.
    ReadContext context;
    context.file = "(container copy)";
    to = from ? ItemContainer::Restore(from->Save(), context) : nullptr;
}
