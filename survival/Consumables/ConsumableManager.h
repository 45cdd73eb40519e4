#pragma once

#include <string>
#include <vector>

#include "character/Character/ISceneBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "survival/Vessik/World/ClockSubscription.h"

#include "foundation/Audio/AudioDataSO.h"
class ICharacter;
class IHoverableInteractable;
class IInteractable;

// Berry bushes and the like, eaten from where they stand: every interactable below this object is one.
// Using one feeds the character and hides it; it comes back a random number of game hours later.
class ConsumableManager final : public SceneBehaviour, public ISaveableComponent {
    CAMPER_FIELDS(ConsumableManager, SceneBehaviour, _consumableName, _respawnHours, _hungerRestore, _thirstRestore,
                  _consumeAudio)

public:
    static constexpr std::string_view DESCRIPTION_TERM = "0Hunger1ThirstKey";
    // Hours and restored amounts read from a file are kept within these, so no draw or hour count overflows.
    static constexpr int MAX_RESPAWN_HOURS = 24 * 365;
    static constexpr int MAX_RESTORE = 1000;

    // One hidden consumable and the clock's total hour at which it returns.
    struct RespawnData {
        engine::Ref<IInteractable> Consumable;
        int32_t RespawnHour = 0;
    };
    struct RespawnSaveData {
        CAMPER_RECORD(RespawnSaveData, ConsumableIndex, RemainingHours)
        // The consumable's place among this manager's, in hierarchy order.
        int32_t ConsumableIndex = 0;
        int32_t RemainingHours = 0;
    };
    class SaveData final : public engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, Respawns)

    public:
        std::vector<RespawnSaveData> Respawns;
    };

    ~ConsumableManager() override;

    const std::string& Title() const { return _title; }
    const std::string& Description() const { return _description; }
    const std::vector<engine::Ref<IHoverableInteractable>>& Consumables() const { return _consumables; }
    const std::vector<RespawnData>& Respawns() const { return _respawnData; }
    bool ListensToTheClock() const { return _hours.IsSubscribed(); }

    // Feeds the character one use; false, and nothing else, for a character with neither hunger nor thirst.
    bool TryConsume(ICharacter& character);
    void Consume(IInteractable& consumable, ICharacter& character);
    void OnHourChanged(int32_t totalHours, int32_t passedHours);

    // Nothing while nothing is hidden.
    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    // The hidden ones of the record replace those hidden now, each back after its remaining hours.
    void LoadMembers(const engine::SaveRecord& data) override;

    void SetConsumableName(std::string name) { _consumableName = std::move(name); }
    void SetRespawnHours(const engine::Vector2Int& hours) { _respawnHours = hours; }
    void SetRestore(const engine::Vector2Int& hunger, const engine::Vector2Int& thirst) {
        _hungerRestore = hunger, _thirstRestore = thirst;
    }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void InitializeConsumables();
    void Hide(IInteractable& consumable, int32_t respawnHour);
    void ListenToHours();
    void ShowAll();
    int IndexOf(const IInteractable* consumable) const;

    // The consumable's name, also the stem of its translation term ("BlueberryKey").
    std::string _consumableName = "Blueberry";
    // Game hours, least and most, until a used one comes back; 16 to 24, about a day.
    engine::Vector2Int _respawnHours{16, 24};
    // Hunger and thirst one use gives, least and most, both included.
    engine::Vector2Int _hungerRestore{15, 20};
    engine::Vector2Int _thirstRestore{5, 10};
    engine::Ref<AudioDataSO> _consumeAudio;

    std::vector<engine::Ref<IHoverableInteractable>> _consumables;
    std::vector<engine::EventToken> _interactedTokens;
    std::vector<RespawnData> _respawnData;
    ClockSubscription _hours{&ITimeManager::HourChanged};
    std::string _title;
    std::string _description;
};
