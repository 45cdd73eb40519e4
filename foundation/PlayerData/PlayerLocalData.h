#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math/Types.h"

// The player's own progress: name, level, currencies, vans, placements per scene, vitals, backpack and
// saved items, device settings, tutorial and start-flow flags. One instance per runtime behind static accessors,
// kept in "PlayerData.json" in the persistent data folder and rewritten whole after nearly every
// change; the same text can go to and come back from the platform's saved games as
// "PlayerLocalDataSave". Main thread only.
//
// The file is one compact JSON object with the fields below as keys, in declaration order. A file that
// cannot be used is moved aside (logged with its path) and the player starts fresh; fields of the wrong
// type or out of range are named in one log line and take their defaults.
class PlayerLocalData {
public:
    // A placement in one scene; the rotation as Euler angles in degrees, each in [0, 360).
    struct ScenePosition {
        std::optional<std::string> sceneName;
        float x = 0, y = 0, z = 0;
        float rotX = 0, rotY = 0, rotZ = 0;
    };
    // Rewarded videos watched towards a van priced in videos.
    struct VehicleRV {
        int32_t vehicleId = 0;
        int32_t currentRV = 0;
        int32_t requiredRV = 0;
    };
    // An owned van. One record is shared by the owned list, the given list and the current van, so
    // progress made on any of them is the same progress.
    struct PlayerVehicle {
        int32_t id = 0;
        int32_t currentLevel = 0;
        float currentKMs = 0;
    };
    enum class TutorialChapter : int32_t { None = 0 };

    static constexpr std::string_view FILE_NAME = "PlayerData.json";
    static constexpr std::string_view CLOUD_SAVE_NAME = "PlayerLocalDataSave";
    // A backpack holds what an item container can: 0 up to the container's MAX_CAPACITY of 1024 slots
    // (the container type lives in the survival layer, above this one). A saved count outside that
    // range takes the default.
    static constexpr int32_t BACKPACK_CAPACITY_MIN = 0;
    static constexpr int32_t BACKPACK_CAPACITY_MAX = 1024;
    static constexpr float VITAL_MIN = 0.0f;
    static constexpr float VITAL_MAX = 100.0f;
    static constexpr int32_t NO_MAP = -99;
    static constexpr int32_t EXPERIENCE_PER_LEVEL = 1000;
    // Levels run from 1 to MAX_LEVEL, far past what play reaches; experience from 0 to the last level's
    // requirement, so every sum of experience stays far inside an int32. Values read outside them are
    // clamped.
    static constexpr int32_t MAX_LEVEL = 1000;
    static constexpr int32_t MAX_EXPERIENCE = MAX_LEVEL * EXPERIENCE_PER_LEVEL;

    // ---- the state, in file order ----
    std::optional<std::string> playerName = "Player";
    int32_t currentLevel = 1;
    int32_t currentExperience = 0;
    // Level-ups the game layer has not rewarded yet.
    int32_t levelUpTimes = 0;
    int32_t selectedMap = NO_MAP;
    std::vector<ScenePosition> playerPositions;
    std::vector<ScenePosition> vehiclePositions;
    float thirst = 100, hunger = 100, energy = 100;
    int32_t selectedStage = 1;
    bool isFirstSession = true;
    int32_t sessionTimeSeconds = 0;
    int32_t lastForceDeletePrefsVersion = 0;
    std::vector<VehicleRV> vehicleRVs;
    std::vector<std::shared_ptr<PlayerVehicle>> playerVehicles;
    std::shared_ptr<PlayerVehicle> currentPlayerVehicle;
    std::vector<std::shared_ptr<PlayerVehicle>> givenPlayerVehicles;
    int32_t playCount = 0;
    int32_t givenSoftCurrency = 0;
    bool initialCurrencyGiven = false;
    int32_t scAmount = 0;
    int32_t hcAmount = 0;
    int32_t trophyAmount = 0;
    int32_t backpackContainerCapacity = 10;
    // Kilograms.
    float backpackWeight = 30;
    bool isInventorySaved = false;
    // The saved item list: a JSON array of {"itemId", "stackCount"}, one per occupied slot of the
    // inventory's first container, kept as the text the inventory wrote.
    std::optional<std::string> savedInventoryJson = std::string();
    float masterSound = 0.9f;
    bool soundEffects = true, music = true, vibration = true;
    int32_t selectedControl = 0;
    int32_t selectedTransmission = 0;
    int32_t graphicsQuality = 1;
    std::optional<std::string> selectedLanguage = "English";
    bool firstLanguageSelected = false;
    TutorialChapter currentTutorialChapter = TutorialChapter::None;
    bool isTutorialCompleted = false, isGameTutorialCompleted = false, isTutorialDotsSeen = false;
    bool availableForAds = false;
    bool availableForOutOfFuelAds = false;
    int32_t skipRateCount = 0;
    bool rated = false;

    // ---- core ----
    // The held instance, loaded or made (and written) on first use.
    static PlayerLocalData& Get();
    // Writes the held instance; a failure is logged and the state in memory stays.
    static void Set();
    // Replaces the held instance and writes it.
    static void Set(PlayerLocalData playerLocalData);
    static std::string GetJson();
    static void SetSavePath();
    static const std::string& SavePath();
    // Deletes every preference and the file, and drops the instance; the next access starts fresh.
    static void Reset();
    // Applies the game settings' forced wipe when its version is new to this player; writes the file.
    static void TryToDeletePrefs();
    // Forgets the instance and the path, leaving the file alone; the next access loads it again.
    static void Unload();

    // The state as file text, and back. Parsing gives nullopt (with `problem` set) for text that is not
    // a JSON object (nested at most as deep as a player's file may be) or holds none of the fields; fields
    // it cannot use are listed in `problem` and keep their defaults.
    std::string ToJson() const;
    static std::optional<PlayerLocalData> FromJson(std::string_view text, std::string& problem);

    // ---- cloud copy (callbacks on the main thread, frames later; a missing one is skipped) ----
    static void LoadFromCloud(std::function<void()> onSuccess, std::function<void()> onFail);
    // `accept` sees a readable copy before it replaces anything; false leaves the local state and
    // runs onFail.
    static void LoadFromCloud(std::function<void()> onSuccess, std::function<void()> onFail,
                              std::function<bool(const PlayerLocalData&)> accept);
    static void SaveToCloud(std::function<void()> onSuccess, std::function<void()> onFail);

    // ---- accessors; every setter writes the file except SetSelectedMap and SetSelectedStage ----
    // A setter given a float that is not finite (a placement included) keeps the stored value and logs a
    // warning.
    static std::string GetPlayerName();
    static void SetPlayerName(std::string_view value);
    static int32_t GetCurrentLevel();
    static void SetCurrentLevel(int32_t value);
    static int32_t GetCurrentExperience();
    static void AddExperience(int32_t value);
    static int32_t GetRequiredExperienceForNextLevel();
    static int32_t GetLevelUpTimes();
    static void SetLevelUpTimes(int32_t value);
    static int32_t GetSelectedMap();
    static void SetSelectedMap(int32_t mapId);
    static int32_t GetSelectedStage();
    static void SetSelectedStage(int32_t stageId);

    static void SavePlayerPosition(std::string_view sceneName, const engine::Vector3& position,
                                   const engine::Quaternion& rotation);
    static std::optional<engine::Vector3> GetSavedPlayerPosition(std::string_view sceneName);
    static std::optional<engine::Quaternion> GetSavedPlayerRotation(std::string_view sceneName);
    static void SaveVehiclePosition(std::string_view sceneName, const engine::Vector3& position,
                                    const engine::Quaternion& rotation);
    static std::optional<engine::Vector3> GetSavedVehiclePosition(std::string_view sceneName);
    static std::optional<engine::Quaternion> GetSavedVehicleRotation(std::string_view sceneName);

    static float GetThirst();
    static void SetThirst(float value);
    static float GetHunger();
    static void SetHunger(float value);
    static float GetEnergy();
    static void SetEnergy(float value);

    static int32_t GetCurrentSessionTime();
    static void SetCurrentSessionTime(int32_t value);
    static bool GetFirstSession();
    static void SetFirstSession(bool value);

    // Null for a van without an entry.
    static VehicleRV* GetVehicleRV(int32_t vehicleId);
    static void IncreaseVehicleRV(int32_t vehicleId);
    static void AddAllVehicleRVs();

    static const std::vector<std::shared_ptr<PlayerVehicle>>& GetPlayerVehicles();
    static const std::vector<std::shared_ptr<PlayerVehicle>>& GetGivenPlayerVehicles();
    static int32_t GetPlayerVehiclesCount();
    static PlayerVehicle* GetPlayerVehicle(int32_t id);
    static bool HasVehicle(int32_t id);
    static void AddPlayerVehicle(int32_t playerCarId);
    static PlayerVehicle* GetCurrentPlayerVehicle();
    static void SetCurrentPlayerVehicle(int32_t playerCarId);

    static int32_t GetPlayCount();
    static void IncreasePlayCount();
    static int32_t GetGivenSoftCurrency();
    static void GiveInitialCurrency();

    static int32_t GetSoftCurrency();
    static void AddSoftCurrency(int32_t value);
    static void SubtractSoftCurrency(int32_t value);
    static bool IsSoftCurrencyEnough(int32_t value);
    static int32_t GetHardCurrency();
    static void AddHardCurrency(int32_t value);
    static void SubtractHardCurrency(int32_t value);
    static bool IsHardCurrencyEnough(int32_t value);
    static int32_t GetTrophy();
    static void AddTrophy(int32_t value);
    static void SubtractTrophy(int32_t value);

    static int32_t GetBackpackContainerCapacity();
    static void SetBackpackContainerCapacity(int32_t value);
    static float GetBackpackWeight();
    static void SetBackpackWeight(float value);
    static bool IsInventorySaved();
    static std::string GetSavedInventoryJson();
    static void SaveInventoryJson(std::string_view json);

    static float GetMasterSound();
    static void SetMasterSound(float value);
    static bool GetSoundEffects();
    static void SetSoundEffects(bool value);
    static bool GetMusic();
    static void SetMusic(bool value);
    static bool GetVibration();
    static void SetVibration(bool value);
    static int32_t GetSelectedControl();
    static void SetSelectedControl(int32_t mode);
    static int32_t GetSelectedTransmission();
    static void SetSelectedTransmission(int32_t mode);
    static int32_t GetGraphicsQuality();
    static void SetGraphicsQuality(int32_t quality);
    static void SetDefaultSettings();

    static std::string GetSelectedLanguage();
    static void SetSelectedLanguage(std::string_view language);
    static bool GetFirstLanguageSelected();
    static void SetFirstLanguageSelected(bool firstLanguageSelected);

    static TutorialChapter GetCurrentTutorialChapter();
    static void SetTutorialChapter(TutorialChapter tutorialChapter);
    static void ResetTutorial();
    static bool IsTutorialDotsSeen();
    static void SeeTutorialDots(bool value);
    static bool IsTutorialCompleted();
    static void CompleteTutorial();
    static bool IsGameTutorialCompleted();
    static void CompleteGameTutorial();

    static bool GetAvailableForAds();
    static void SetAvailableForAds(bool value);
    static bool GetAvailableForOutOfFuelAds();
    static void SetAvailableForOutOfFuelAds(bool value);

    static void SkipRate();
    static int32_t GetSkipRateCount();
    static bool GetRated();
    static void SetRated(bool value);

    // A fresh player's progress: level 1, no experience, plays, trophies or vans, and the starting
    // currency of the game settings paid (and marked paid, so it is never paid again).
    static void ResetPlayer();

private:
    // Values from outside (the file, the cloud copy) within their ranges, and the current van the very
    // record of the owned list. Appends what it changed to `problems`.
    void CheckLoaded(std::vector<std::string>& problems);
};
