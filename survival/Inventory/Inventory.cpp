/*
 * Joins several item containers into one inventory: it forwards their events as its own and
 * removes, counts and finds items across them in list order. _watched owns the containers together
 * with their subscriptions, and _containers lists the same ones as raw pointers, so the two must
 * change together. The first container is the backpack, which AddItems and the restored item list
 * use alone. Containers come from the start-up data when the behaviour starts, unless one was
 * added or a save record was loaded before.
 */
#include "survival/Inventory/Inventory.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "character/Character/CharacterExtensions.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Files/AtomicFile.h"
#include "engine/Files/JsonText.h"
#include "engine/Files/PersistentData.h"
#include "foundation/Audio/AudioDataExtensions.h"
#include "foundation/Definitions/DataDefinition.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "foundation/Utilities/CoroutineUtils.h"
#include "survival/Inventory/IItemPickup.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemWeightRestriction.h"
#include "survival/UI/ISlotUnlockManager.h"

CAMPER_REGISTER_TYPE(Inventory)
CAMPER_REGISTER_TYPE_AS(Inventory::SaveData, "Inventory.SaveData")

void Inventory::AddContainer(std::shared_ptr<IItemContainer> container) {
    if (!container) return;
    IItemContainer* raw = container.get();
    Watched watched{std::move(container)};
    // The handles that Add returns are kept beside the container, since StopWatching needs them to
    // unsubscribe.
    watched.changed = raw->ContainerChanged.Add([this] { InventoryChanged.Raise(); });
    watched.slotChanged =
        raw->SlotChanged.Add([this](const ItemSlot::CallbackArgs& args) { ItemChanged.Raise(args); });
    _watched.push_back(std::move(watched));
    _containers.push_back(raw);
    // From here on OnBehaviourStart returns at once, so neither the start-up data nor the saved
    // list is applied on top of this container.
    _hasContainers = true;
    // Raised only when both lists hold the container, so a listener that counts items already
    // includes it.
    InventoryChanged.Raise();
    ContainersChanged.Raise(raw, true);
}

void Inventory::RemoveContainer(IItemContainer* container) {
    auto it = std::find_if(_watched.begin(), _watched.end(),
                           [container](const Watched& w) { return w.container.get() == container; });
    if (it == _watched.end()) return;
    // Kept alive through the events: listeners may still look at it.
    std::shared_ptr<IItemContainer> removed = it->container;
    StopWatching(*it);
    _watched.erase(it);
    _containers.erase(std::find(_containers.begin(), _containers.end(), container));
    InventoryChanged.Raise();
    ContainersChanged.Raise(container, false);
}

// Both handlers capture this, so each path that lets go of a container, and the inventory's
// destruction, goes through here first. A container still shared elsewhere would otherwise go on
// calling them.
void Inventory::StopWatching(Watched& watched) {
    watched.container->ContainerChanged.Remove(watched.changed);
    watched.container->SlotChanged.Remove(watched.slotChanged);
}

void Inventory::DropItem(ItemSlot& slot, float delay) {
    std::shared_ptr<IItem> item = slot.Item();
    if (!item) return;
    // Emptied at once, not after the delay, so the item cannot be used or dropped again while it
    // waits. The local pointer keeps it alive.
    slot.SetItem(nullptr);
    DropItem(std::move(item), delay);
}

void Inventory::DropItem(std::shared_ptr<IItem> item, float delay) {
    if (!item) return;
    CoroutineUtils::InvokeDelayed(
        this, [this, item = std::move(item)] { Drop(item); }, delay);
}

void Inventory::Drop(const std::shared_ptr<IItem>& item) {
    ItemDefinition* definition = item->Definition();
    engine::Template* pickup = nullptr;
    // A count of 1 takes the definition's own pickup, 2 or more its stack pickup; where that is
    // not set, the generic pickup stands in.
    if (definition) pickup = item->StackCount() < 2 ? definition->Pickup() : definition->StackPickup();
    if (!pickup) pickup = _dropSettings.GenericPickup.Get();
    if (!pickup) {
        engine::Log::Error(GENERIC_PICKUP_MISSING, this);
        return;
    }
    engine::SceneObject* object = engine::Instantiate(*pickup);
    if (!object) return;
    if (ICharacter* character = Character()) {
        // Without a drop point the item leaves from the character's own place.
        const engine::Transform& from = _dropSettings.DropPoint ? *_dropSettings.DropPoint : GetTransform();
        CharacterExtensions::DropObject(*character, object->GetTransform(), from, _dropSettings.DropForce);
    }
    // The pickup takes over the dropped item itself, not a new one of the same kind, so its count
    // and properties go with it.
    if (auto* link = object->GetComponentInChildren<IItemPickup>()) link->LinkWithItem(item);
    if (ICharacter* character = Character())
        AudioDataExtensions::PlaySafe(character->AudioPlayer(), _dropSettings.DropAudio.Get(),
                                      BodyPoint::Torso);
}

int Inventory::AddItem(const std::shared_ptr<IItem>& item) {
    if (!item) return 0;
    // Counted against what is left to place: a container that takes part of a stack lowers the item's
    // own count, and the rest still goes on to the next container.
    int remaining = item->StackCount();
    int added = 0;
    for (IItemContainer* container : _containers) {
        if (remaining <= 0) break;
        const int taken = container->AddItem(item);
        added += taken;
        // For a stack of 10 of which the first container takes 6, remaining falls to 4; if the
        // next takes those, added ends at 10.
        remaining -= taken;
    }
    return added;
}

int Inventory::AddItems(int32_t id, int amount) {
    // Only the first container is tried, so a result below amount does not mean that the others
    // are full.
    if (amount <= 0 || _containers.empty()) return 0;
    return _containers.front()->AddItem(id, amount);
}

bool Inventory::RemoveItem(const IItem* item) {
    // Stops at the first container that reports a removal; those behind it are not asked.
    return std::any_of(_containers.begin(), _containers.end(),
                       [item](IItemContainer* container) { return container->RemoveItem(item); });
}

int Inventory::RemoveItems(int32_t id, int amount) {
    if (amount <= 0) return 0;
    int removed = 0;
    for (IItemContainer* container : _containers) {
        if (removed >= amount) break;
        // Asks only for what is still missing: with 5 wanted and 3 removed so far, the next
        // container is asked for 2.
        removed += container->RemoveItem(id, amount - removed);
    }
    return removed;
}

int Inventory::GetItemsCount(int32_t id) const {
    int count = 0;
    for (const IItemContainer* container : _containers) count += container->GetItemCount(id);
    return count;
}

bool Inventory::ContainsItem(const IItem* item) const {
    return std::any_of(_containers.begin(), _containers.end(),
                       [item](const IItemContainer* container) { return container->ContainsItem(item); });
}

bool Inventory::ContainsItem(int32_t id) const {
    return std::any_of(_containers.begin(), _containers.end(),
                       [id](const IItemContainer* container) { return container->ContainsItemWithId(id); });
}

void Inventory::IncreaseMaxWeight(float amount) {
    _maxWeight += amount;
    // No container changes here, so none would raise the event for the new limit.
    InventoryChanged.Raise();
}

void Inventory::RemoveAllItemsInContainer(IItemContainer* container) {
    if (!container) return;
    for (const auto& slot : *container) slot->SetItem(nullptr);
    InventoryChanged.Raise();
}

std::unique_ptr<engine::SaveRecord> Inventory::SaveMembers() {
    auto data = std::make_unique<SaveData>();
    // The record holds only ItemContainer objects, so a container of another class is left out. It
    // shares the live containers, whereas the restrictions are cloned.
    for (const Watched& watched : _watched)
        if (auto container = std::dynamic_pointer_cast<ItemContainer>(watched.container))
            data->Containers.push_back(std::move(container));
    for (const auto& restriction : _restrictions)
        if (restriction) data->Restrictions.push_back(restriction->Clone());
    return data;
}

void Inventory::LoadMembers(const engine::SaveRecord& record) {
    const auto* data = dynamic_cast<const SaveData*>(&record);
    if (!data) return;
    for (Watched& watched : _watched) StopWatching(watched);
    _watched.clear();
    _containers.clear();
    // Set even when the record has no container, so an inventory saved empty is not refilled from
    // the start-up data.
    _hasContainers = true;

    engine::CopyContext context;
    for (const auto& saved : data->Containers) {
        // A copy: the record may be loaded again, and a container binds to one owner only.
        std::shared_ptr<ItemContainer> container;
        engine::Serializer<std::shared_ptr<ItemContainer>>::Copy(container, saved, context);
        if (!container) continue;
        // Bound before it is added, because AddContainer raises events whose listeners may ask the
        // container for its inventory.
        container->Initialize(this);
        AddContainer(container);
    }
    _restrictions.clear();
    for (const auto& saved : data->Restrictions)
        if (saved) _restrictions.push_back(saved->Clone());
    // A second pass, so each restriction meets an inventory whose containers and restrictions are
    // all in place.
    for (const auto& restriction : _restrictions) restriction->InitializeWithInventory(this);
}

void Inventory::OnBehaviourStart(ICharacter& character) {
    if (_hasContainers) return;
    _hasContainers = true;

    // Restrictions that are already there stand as they are; the weight limit from the player data
    // is only the default.
    if (_restrictions.empty())
        _restrictions.push_back(
            std::make_unique<ItemWeightRestriction>(PlayerLocalData::GetBackpackWeight(), this));

    // No value means that nothing was saved or the text was unreadable, and the start-up items
    // stay. An empty list is a valid save and still clears the backpack below.
    std::optional<std::vector<InventorySaveData>> list;
    if (PlayerLocalData::IsInventorySaved()) {
        const std::string text = PlayerLocalData::GetSavedInventoryJson();
        list = ParseSavedList(text);
        if (!list) {
            // Kept for the player beside the player state; the next save of the list replaces it there.
            const std::filesystem::path path = engine::PersistentData::PathFor(BROKEN_SAVED_LIST_FILE);
            if (engine::PersistentData::EnsureFolder() && engine::AtomicFile::Write(path, text))
                engine::AtomicFile::MoveAside(path, "the saved item list is not a list of items");
            engine::Log::Warning(
                fmt::format("The saved item list could not be read ('{}', savedInventoryJson); the inventory "
                            "starts from its start-up data.",
                            PlayerLocalData::SavePath()),
                this);
        }
    }

    InventoryStartupSO* startup = _startupData.Get();
    if (!startup) {
        if (list)
            engine::Log::Warning("The saved item list was not restored: the inventory has no start-up data.",
                                 this);
        return;
    }
    startup->AddContainersForInventory(this);
    // Not needed again, since _hasContainers keeps a later start from building a second set.
    _startupData = nullptr;
    // Checked before front() is used below, which needs at least one container.
    if (list && _containers.empty()) {
        engine::Log::Warning("The saved item list was not restored: the start-up data has no container.",
                             this);
        return;
    }
    ISlotUnlockManager::Instance().Initialize(character);
    if (list) {
        // The saved list replaces the backpack's start-up items instead of adding to them; the
        // other containers keep theirs.
        RemoveAllItemsInContainer(_containers.front());
        RestoreSavedList(*list);
    }
}

void Inventory::RestoreSavedList(const std::vector<InventorySaveData>& list) {
    IItemContainer& backpack = *_containers.front();
    // Entry i goes to slot i, so entries beyond the capacity are dropped: of 30 entries, a
    // backpack of 24 slots gets the first 24.
    const size_t count = std::min(list.size(), static_cast<size_t>(backpack.Capacity()));
    for (size_t i = 0; i < count; ++i) {
        ItemDefinition* definition = DataDefinition<ItemDefinition>::GetWithId(list[i].itemId);
        // An id without a definition leaves its slot empty, and the later entries keep their
        // places.
        if (!definition) continue;
        auto item = std::make_shared<Item>(definition, 1);
        ItemSlot& slot = backpack[static_cast<int>(i)];
        slot.SetItem(item);
        // A count of 0 lets the item leave the slot again.
        item->SetStackCount(list[i].stackCount);
    }
}

std::optional<std::vector<Inventory::InventorySaveData>> Inventory::ParseSavedList(std::string_view text) {
    const engine::JsonParse parsed = engine::ParseJson(text, engine::kPlayerFileDepth);
    if (!parsed || !parsed.value->is_array()) return std::nullopt;
    std::vector<InventorySaveData> list;
    list.reserve(parsed.value->size());
    for (const auto& entry : *parsed.value) {
        // One malformed entry rejects the whole list, so a damaged save is not restored in part. A
        // well-formed entry with an unknown id passes here and is skipped in RestoreSavedList.
        if (!entry.is_object()) return std::nullopt;
        const auto id = entry.find("itemId");
        const auto stack = entry.find("stackCount");
        if (id == entry.end() || stack == entry.end()) return std::nullopt;
        const std::optional<int32_t> itemId = engine::JsonWhole<int32_t>(*id);
        const std::optional<int32_t> stackCount = engine::JsonWhole<int32_t>(*stack);
        if (!itemId || !stackCount) return std::nullopt;
        list.push_back({*itemId, *stackCount});
    }
    return list;
}

std::string Inventory::SavedListOf(const IItemContainer& container) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& slot : container) {
        // Empty slots are not written, so gaps close up: items in slots 0 and 3 become entries 0
        // and 1, and are restored to slots 0 and 1.
        if (!slot->HasItem()) continue;
        nlohmann::ordered_json entry;
        entry["itemId"] = slot->Item()->Id();
        entry["stackCount"] = slot->Item()->StackCount();
        list.push_back(std::move(entry));
    }
    // An indent of -1 keeps the text on one line, and the replace handler substitutes invalid
    // UTF-8 where the default one would throw.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Inventory::OnDestroy() {
    for (Watched& watched : _watched) StopWatching(watched);
    CharacterBehaviour::OnDestroy();
}

CAMPER_DEFINE_FIELDS(Inventory)
CAMPER_DEFINE_FIELDS(Inventory::SaveData)
