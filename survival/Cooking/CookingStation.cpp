/*
 * Runs a fire that burns fuel by the game clock and cooks the items in its container. Fuel is kept
 * as the absolute minute at which the fire goes out, so time left is worked out from the clock and
 * not counted down. Each minute change advances the items, raises CookingUpdated and then stops
 * the fire if the fuel is gone. _cookingSlots mirrors the container and is rebuilt at every
 * container change, so cooking does not look up data and properties each time.
 */
#include "survival/Cooking/CookingStation.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "foundation/Audio/AudioDataSO.h"
#include "foundation/Utilities/CoroutineUtils.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemDataRestriction.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemPropertyRestriction.h"
#include "survival/Inventory/ItemUtility.h"
#include "survival/Workstations/StationContainerUtility.h"

CAMPER_REGISTER_TYPE(CookingStation)
CAMPER_REGISTER_TYPE_AS(CookingStation::SaveData, "CookingStation.SaveData")

namespace {
constexpr const char* ALREADY_ACTIVE = "Cooking is already active.";
constexpr const char* NOT_ACTIVE = "Cooking is not active.";
}  // namespace

CookingStation::~CookingStation() {
    // A save record may keep the container alive after the station is gone.
    Release();
}

int32_t CookingStation::CookingTimeLeft() const {
    // A stop minute of 130 at minute 100 leaves 30. The subtraction is done in 64 bits, and the
    // clamp turns a stop minute already past into 0.
    const int64_t left = int64_t{_cookingStopMinute} - _minutes.Clock().TotalMinutes();
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, MaxFuelTime()));
}

void CookingStation::SetCookingTimeLeft(int32_t minutes) {
    _cookingStopMinute = _minutes.Clock().TotalMinutes() + std::clamp(minutes, 0, MaxFuelTime());
}

float CookingStation::CookingStrength() const {
    const int32_t most = MaxFuelTime();
    // The check keeps a station without fuel capacity from dividing by zero; it reports no
    // strength.
    return most > 0 ? static_cast<float>(CookingTimeLeft()) / static_cast<float>(most) : 0.0f;
}

std::vector<IItemContainer*> CookingStation::GetContainers() {
    // Built on first request, so a container already adopted from a save is not replaced.
    if (!_cookingContainer) GenerateContainer();
    return {_cookingContainer.get()};
}

void CookingStation::GenerateContainer() {
    std::vector<std::unique_ptr<ItemRestriction>> restrictions;
    // Two rules for what may be put in: one asks for CookData, the other for the cooked amount
    // property that UpdateCooking advances.
    restrictions.push_back(std::make_unique<ItemDataRestriction>(std::type_index(typeid(CookData))));
    restrictions.push_back(std::make_unique<ItemPropertyRestriction>(
        std::vector<DataIdReference<ItemPropertyDefinition>>{_cookedAmountProperty}));
    Adopt(std::make_shared<ItemContainer>(nullptr, std::string(CONTAINER_NAME), std::clamp(_cookingSpots, 0, MAX_COOKING_SPOTS),
                                          std::move(restrictions)));
}

void CookingStation::Adopt(std::shared_ptr<ItemContainer> container) {
    // Must come before the assignment: the token belongs to the old container, and its handler has
    // to be removed there.
    Release();
    _cookingContainer = std::move(container);
    _containerChanged = _cookingContainer->ContainerChanged.Add([this] { OnCookingContainerChanged(); });
    // Called once by hand, because taking over a filled container raises no event that would build
    // the slot states.
    OnCookingContainerChanged();
}

void CookingStation::Release() {
    if (_cookingContainer) _cookingContainer->ContainerChanged.Remove(_containerChanged);
    _containerChanged = 0;
}

void CookingStation::OnCookingContainerChanged() {
    const int capacity = _cookingContainer ? _cookingContainer->Capacity() : 0;
    // Every slot is rewritten below, and an empty one gets nulls, so no state outlives its item.
    _cookingSlots.resize(static_cast<size_t>(capacity));
    for (int i = 0; i < capacity; ++i) {
        CookingSlot& state = _cookingSlots[static_cast<size_t>(i)];
        state.Item = (*_cookingContainer)[i].Item();
        const ItemDefinition* definition = state.Item ? state.Item->Definition() : nullptr;
        state.Data = definition ? definition->GetDataOfType<CookData>() : nullptr;
        state.Property = state.Item ? ItemUtility::GetPropertyWithId(*state.Item, _cookedAmountProperty.Id()) : nullptr;
    }
}

float CookingStation::QueueDelay(float seconds) {
    // The finite check comes first because clamp would let a NaN through.
    return std::isfinite(seconds) ? std::clamp(seconds, 0.0f, MAX_QUEUE_DELAY) : 0.0f;
}

float CookingStation::QueueStartCooking() {
    // Zero also tells the caller that nothing was queued, either because the fire burns or because
    // an order is already waiting.
    if (_isCookingActive || _queuedStart.IsRunning()) return 0.0f;
    PlayAudio(_startCookingAudio.Get());
    const float delay = QueueDelay(_cookingStartDuration);
    // The fire may be lit another way during the delay, for example by LoadMembers; the check then
    // avoids the error in StartCooking.
    _queuedStart = CoroutineUtils::InvokeDelayed(
        this, [this] { if (!_isCookingActive) StartCooking(); }, delay);
    return delay;
}

float CookingStation::QueueStopCooking() {
    if (!_isCookingActive || _queuedStop.IsRunning()) return 0.0f;
    const float delay = QueueDelay(_cookingStopDuration);
    // The fuel may run out while the order waits; then there is nothing left to put out.
    _queuedStop = CoroutineUtils::InvokeDelayed(
        this, [this] { if (_isCookingActive) StopCooking(true); }, delay);
    return delay;
}

void CookingStation::CancelQueues() {
    StopAllRoutines();
    // Cleared handles let the next start or stop be queued again.
    _queuedStart = {};
    _queuedStop = {};
}

void CookingStation::StartCooking() {
    if (_isCookingActive) {
        engine::Log::Error(ALREADY_ACTIVE);
        return;
    }
    // Set before the event, so a listener that adds fuel in response is not refused by AddFuel.
    _isCookingActive = true;
    CookingStarted.Raise();
    _minutes.Subscribe([this](int32_t total, int32_t passed) { OnMinuteChanged(total, passed); });
}

void CookingStation::AddFuel(int32_t fuelDuration) {
    if (!_isCookingActive) {
        engine::Log::Error(NOT_ACTIVE);
        return;
    }
    // Worked out wide and kept within the fire's hold, so no multiplier from a file can overflow it.
    const double added = std::trunc(double{_fuelDurationMod} * fuelDuration);
    const double total = std::isfinite(added) ? std::clamp(CookingTimeLeft() + added, 0.0, static_cast<double>(MaxFuelTime())) : 0.0;
    SetCookingTimeLeft(static_cast<int32_t>(total));
    // Listeners get the amount as passed in, before the multiplier and the cap.
    FuelAdded.Raise(fuelDuration);
    PlayAudio(_fuelAddAudio.Get());
}

void CookingStation::StopCooking(bool playAudio) {
    if (!_isCookingActive) {
        engine::Log::Error(NOT_ACTIVE);
        return;
    }
    // State and subscription are settled before the event, so listeners already see an inactive
    // station with no time left.
    _cookingStopMinute = -1;
    _isCookingActive = false;
    _minutes.Unsubscribe();
    CookingStopped.Raise();
    if (playAudio) PlayAudio(_stopCookingAudio.Get());
}

void CookingStation::OnMinuteChanged(int32_t, int32_t passedMinutes) {
    if (passedMinutes < 0) return;
    UpdateCooking(passedMinutes);
    CookingUpdated.Raise();
    // The fire is checked again because a CookingUpdated listener may have stopped it, and a
    // second stop would log an error.
    if (_isCookingActive && CookingTimeLeft() == 0) StopCooking(true);
}

void CookingStation::UpdateCooking(int32_t passedMinutes) {
    // By index: finishing an item rewrites the slot states.
    for (size_t i = 0; i < _cookingSlots.size(); ++i) {
        // A copy, since Finish is handed this state while the container change it causes rewrites
        // _cookingSlots.
        const CookingSlot state = _cookingSlots[i];
        if (!state.CanCook()) continue;
        // A stack of n takes n times as long; a cook time that is not positive cooks in a minute.
        const int cookTime = state.Data ? state.Data->CookTimeInMinutes() : 0;
        const float minutes = static_cast<float>(std::max(cookTime, 1)) * static_cast<float>(std::max(state.Item->StackCount(), 1));
        // A cook time of 10 with a stack of 3 takes 30 minutes, so at speed 1 six passed minutes
        // add 0.2. The amount runs from 0 to 1, where 1 is done.
        const float amount = state.Property->Float() + _cookingSpeedMod * static_cast<float>(passedMinutes) / minutes;
        state.Property->SetFloat(std::min(amount, 1.0f));
        if (amount >= 1.0f) Finish(static_cast<int>(i), state);
    }
}

void CookingStation::Finish(int slot, const CookingSlot& state) {
    // Stays null both when no output is set and when the output cannot be found; either way the
    // slot ends up empty, and only the second case is logged. A found output keeps the stack
    // count, so three raw items become three cooked ones.
    ItemDefinition* output = nullptr;
    if (state.Data && !state.Data->CookedOutput().IsNull()) {
        output = state.Data->CookedOutput().Def();
        if (!output)
            engine::Log::Warning(fmt::format("{}: the cooked output {} of '{}' is no item definition; it burns away", Name(),
                                             state.Data->CookedOutput().Id(), state.Item->Name()));
    }
    // Straight into the slot: the container's rules are for what the player puts in.
    (*_cookingContainer)[slot].SetItem(output ? std::make_shared<Item>(output, state.Item->StackCount()) : nullptr);
}

std::unique_ptr<engine::SaveRecord> CookingStation::SaveMembers() {
    auto data = std::make_unique<SaveData>();
    // The record shares the live container and does not copy it, which is why the destructor must
    // detach the handler.
    data->Container = _cookingContainer;
    // Minutes left, not the stop minute, so the record can be loaded at another clock reading.
    data->CookingTimeLeft = CookingTimeLeft();
    return data;
}

void CookingStation::LoadMembers(const engine::SaveRecord& record) {
    const auto* data = dynamic_cast<const SaveData*>(&record);
    if (!data) return;
    // When no container comes out of the record, the current one and its items stay.
    if (std::shared_ptr<ItemContainer> container = StationContainerUtility::LoadCopy(data->Container))
        Adopt(std::move(container));
    if (data->CookingTimeLeft > 0) {
        // Set before starting too, so CookingStarted listeners already find fuel in the fire.
        SetCookingTimeLeft(data->CookingTimeLeft);
        if (!_isCookingActive) StartCooking();
        // Counted from the clock it now listens to.
        SetCookingTimeLeft(data->CookingTimeLeft);
    } else if (_isCookingActive) {
        // The record holds a fire that was out, so a burning one is put out without the stop
        // sound.
        StopCooking(false);
    }
}

void CookingStation::OnDestroy() {
    // Ends the clock subscription and tells listeners before the base class tears down, without a
    // sound.
    if (_isCookingActive) StopCooking(false);
    Workstation::OnDestroy();
}

CAMPER_DEFINE_FIELDS(CookingStation)
