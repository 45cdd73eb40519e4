/*
 * Keeps a one-slot container for the item under repair and a list of what the repair costs.
 * GetContainers makes the container on first request and LoadMembers replaces it with a saved
 * copy; both go through Adopt, which points _itemSlot at the first slot, listens for changes and
 * works out the cost. RepairItem later spends that list and fills the durability.
 */
#include "survival/Workstations/RepairStation.h"

#include <algorithm>
#include <typeindex>

#include <fmt/format.h>

#include "character/Character/ICharacter.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "survival/Inventory/ItemDataRestriction.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemPropertyRestriction.h"
#include "survival/Inventory/ItemUtility.h"
#include "survival/Workstations/StationContainerUtility.h"

CAMPER_REGISTER_TYPE(RepairStation)
CAMPER_REGISTER_TYPE_AS(RepairStation::SaveData, "RepairStation.SaveData")

namespace {
// Less wear than this costs nothing.
constexpr float NO_REPAIR_MARGIN = 0.01f;
}  // namespace

RepairStation::~RepairStation() {
    // A save record may keep the container alive after the station is gone.
    Release();
}

IItem* RepairStation::ItemToRepair() const {
    return _itemSlot ? _itemSlot->Item().get() : nullptr;
}

float RepairStation::RepairDuration() const {
    // Written as a negation because NaN fails every comparison and so ends up here too.
    if (!(_repairDuration > 0.0f)) return 0.0f;
    return std::min(_repairDuration, MAX_REPAIR_DURATION);
}

std::vector<IItemContainer*> RepairStation::GetContainers() {
    if (!_container) GenerateContainer();
    return {_container.get()};
}

void RepairStation::GenerateContainer() {
    std::vector<std::unique_ptr<ItemRestriction>> restrictions;
    // UpdateRequirements needs what both restrictions name: the durability property to measure the
    // wear and the crafting data to price it.
    restrictions.push_back(std::make_unique<ItemPropertyRestriction>(
        std::vector<DataIdReference<ItemPropertyDefinition>>{_durabilityProperty}));
    restrictions.push_back(std::make_unique<ItemDataRestriction>(std::type_index(typeid(CraftingData))));
    Adopt(std::make_shared<ItemContainer>(nullptr, std::string(CONTAINER_NAME), 1, std::move(restrictions)));
}

void RepairStation::Adopt(std::shared_ptr<ItemContainer> container) {
    // The old container may live on in a save record, so its handler, which captures this, has to
    // go before the pointer is replaced.
    Release();
    _container = std::move(container);
    _itemSlot = &(*_container)[0];
    _slotChanged = _container->SlotChanged.Add([this](const ItemSlot::CallbackArgs&) { UpdateRequirements(); });
    // A loaded container may already hold an item, for which no slot change is raised here.
    UpdateRequirements();
}

void RepairStation::Release() {
    if (_container) _container->SlotChanged.Remove(_slotChanged);
    _slotChanged = 0;
    _itemSlot = nullptr;
}

ItemProperty* RepairStation::Durability() const {
    IItem* item = ItemToRepair();
    return item ? ItemUtility::GetPropertyWithId(*item, _durabilityProperty.Id()) : nullptr;
}

void RepairStation::UpdateRequirements() {
    // Cleared first, so each early return below leaves an empty list, not the last item's cost.
    _repairRequirements.clear();
    const ItemProperty* durability = Durability();
    if (!durability) return;
    // At 99.995 the value is above 99.99 and the repair is free, though CanRepairItem still allows
    // it; at 99.5 the blueprint sets the cost.
    const float value = durability->Float();
    // A durability that is not a number fails the test and costs a full repair.
    if (value >= MAX_DURABILITY - NO_REPAIR_MARGIN) return;
    const ItemDefinition* definition = ItemToRepair()->Definition();
    const CraftingData* crafting = definition ? definition->GetDataOfType<CraftingData>() : nullptr;
    if (crafting) _repairRequirements = crafting->CreateCraftRequirements(value);
}

bool RepairStation::CanRepairItem() const {
    const ItemProperty* durability = Durability();
    // The negation lets a NaN durability count as repairable.
    return durability && !(durability->Float() >= MAX_DURABILITY);
}

void RepairStation::RepairItem(ICharacter& character) {
    ItemProperty* durability = Durability();
    if (!durability) return;
    // Materials are taken before the durability changes, since a slot change raised by that would
    // rebuild the list. Without an inventory nothing is taken and the item is still restored.
    if (IInventory* inventory = character.Inventory())
        for (const CraftRequirement& requirement : _repairRequirements)
            inventory->RemoveItems(requirement.Item.Id(), requirement.Amount);
    durability->SetFloat(MAX_DURABILITY);
    if (AudioDataSO* audio = _repairAudio.Get()) PlayAudio(audio);
}

std::unique_ptr<engine::SaveRecord> RepairStation::SaveMembers() {
    if (!_container) return nullptr;
    auto data = std::make_unique<SaveData>();
    // The record shares the live container, so changes made after saving show in it too; loading
    // takes a copy instead.
    data->Container = _container;
    return data;
}

void RepairStation::LoadMembers(const engine::SaveRecord& record) {
    const auto* data = dynamic_cast<const SaveData*>(&record);
    if (!data) return;
    std::shared_ptr<ItemContainer> container = StationContainerUtility::LoadCopy(data->Container);
    if (!container) return;
    // Adopt reads slot 0 unchecked, so a container without slots must stop here; the station keeps
    // the one it has.
    if (container->Capacity() < 1) {
        engine::Log::Warning(fmt::format("{}: saved repair container has no slot, refused", Name()));
        return;
    }
    Adopt(std::move(container));
}

CAMPER_DEFINE_FIELDS(RepairStation)
