#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Routines/Routine.h"
#include "foundation/Definitions/DataIdReference.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "survival/Inventory/CookData.h"
#include "survival/Inventory/ItemContainer.h"
#include "survival/Inventory/ItemPropertyDefinition.h"
#include "survival/Vessik/World/ClockSubscription.h"
#include "survival/Workstations/Workstation.h"

#include "foundation/Audio/AudioDataSO.h"
class ItemProperty;

// A fire with a few slots for raw food. Lit, it burns the fuel it was given in game minutes of the
// world clock, and every game minute each item in it cooks a little further; a fully cooked item
// becomes its cooked output. It goes out when the fuel time runs out.
class CookingStation final : public Workstation, public ISaveableComponent {
    CAMPER_FIELDS(CookingStation, Workstation, _cookingSpots, _cookingStartDuration, _cookingStopDuration,
                  _maxFuelTime, _fuelDurationMod, _cookingSpeedMod, _cookedAmountProperty, _startCookingAudio,
                  _stopCookingAudio, _fuelAddAudio)

public:
    static constexpr std::string_view CONTAINER_NAME = "CookingStation";
    // A lighting or putting-out delay read from a file is kept within 0 to this many seconds.
    static constexpr float MAX_QUEUE_DELAY = 60.0f;
    // A slot count read from a file is cut to this, so a bad number cannot allocate wildly.
    static constexpr int32_t MAX_COOKING_SPOTS = 64;

    // What is cooking in one slot.
    struct CookingSlot {
        std::shared_ptr<IItem> Item;
        const CookData* Data = nullptr;
        ItemProperty* Property = nullptr;
        bool CanCook() const { return Property != nullptr; }
    };

    class SaveData final : public engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, Container, CookingTimeLeft)

    public:
        std::shared_ptr<ItemContainer> Container;
        int32_t CookingTimeLeft = 0;
    };

    ~CookingStation() override;

    bool IsCookingActive() const { return _isCookingActive; }
    // Game minutes of fuel left; 0 while out.
    int32_t CookingTimeLeft() const;
    // Sets the fuel left, within 0 and the most the fire holds.
    void SetCookingTimeLeft(int32_t minutes);
    // The fuel left as a share of the most the fire holds, 0 to 1.
    float CookingStrength() const;
    int32_t MaxFuelTime() const { return std::max(_maxFuelTime, 0); }
    const std::vector<CookingSlot>& CookingSlots() const { return _cookingSlots; }
    DataIdReference<ItemPropertyDefinition> CookedAmountProperty() const { return _cookedAmountProperty; }

    std::vector<IItemContainer*> GetContainers() override;

    // Lights the fire after the lighting delay, which it returns; 0 and nothing when it burns or is
    // already being lit.
    float QueueStartCooking();
    // Puts the fire out after the delay, which it returns; 0 and nothing when it is out or already
    // being put out.
    float QueueStopCooking();
    // Drops every lighting or putting-out still waiting.
    void CancelQueues();

    void StartCooking();
    void StopCooking(bool playAudio);
    // Game minutes, times the fuel multiplier; only while burning.
    void AddFuel(int32_t fuelDuration);

    // The container once made (null before) and the fuel left.
    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    // A saved container becomes the station's; with fuel left the fire is lit again, counted from now.
    void LoadMembers(const engine::SaveRecord& data) override;

    engine::Event<> CookingStarted;
    engine::Event<> CookingUpdated;
    engine::Event<> CookingStopped;
    // The fuel minutes given, before the multiplier.
    engine::Event<int32_t> FuelAdded;

    void SetCookingSpots(int32_t spots) { _cookingSpots = spots; }
    void SetMaxFuelTime(int32_t minutes) { _maxFuelTime = minutes; }
    void SetFuelDurationMod(float mod) { _fuelDurationMod = mod; }
    void SetCookingSpeedMod(float mod) { _cookingSpeedMod = mod; }
    void SetCookedAmountProperty(DataIdReference<ItemPropertyDefinition> property) { _cookedAmountProperty = property; }
    void SetQueueDurations(float start, float stop) { _cookingStartDuration = start, _cookingStopDuration = stop; }

protected:
    void OnDestroy() override;

private:
    void GenerateContainer();
    void Adopt(std::shared_ptr<ItemContainer> container);
    void Release();
    void OnCookingContainerChanged();
    void OnMinuteChanged(int32_t totalMinutes, int32_t passedMinutes);
    void UpdateCooking(int32_t passedMinutes);
    void Finish(int slot, const CookingSlot& state);
    static float QueueDelay(float seconds);

    // Slots of food over the fire; 3, a pan's worth.
    int32_t _cookingSpots = 3;
    // Seconds from the order to light the fire until it burns, and to put it out until it is out.
    float _cookingStartDuration = 2.5f;
    float _cookingStopDuration = 1.5f;
    // Game minutes of fuel the fire holds at most; 500, a little over eight hours.
    int32_t _maxFuelTime = 500;
    // Multiplies the minutes each fuel item gives.
    float _fuelDurationMod = 1.0f;
    // Multiplies how fast food cooks.
    float _cookingSpeedMod = 1.0f;
    // The float property, 0 to 1, holding how far an item is cooked.
    DataIdReference<ItemPropertyDefinition> _cookedAmountProperty;
    engine::Ref<AudioDataSO> _startCookingAudio;
    engine::Ref<AudioDataSO> _stopCookingAudio;
    engine::Ref<AudioDataSO> _fuelAddAudio;

    std::shared_ptr<ItemContainer> _cookingContainer;
    std::vector<CookingSlot> _cookingSlots;
    engine::EventToken _containerChanged = 0;
    bool _isCookingActive = false;
    // The clock's total minutes at which the fuel runs out; -1 while out.
    int32_t _cookingStopMinute = -1;
    ClockSubscription _minutes{&ITimeManager::MinuteChanged};
    engine::RoutineHandle _queuedStart;
    engine::RoutineHandle _queuedStop;
};
