#pragma once

#include <string>
#include <string_view>

#include "engine/Content/EventChannel.h"
#include "engine/Content/Variable.h"
#include "engine/Core/Ref.h"

// The kind of a toast, the second element of OnNotification's payload.
enum class NotificationType { Info = 0, Success = 1, Fail = 2 };

// The named events the game's parts meet at. A part whose field the scene leaves empty finds the
// channel by its name (EventChannel::Get with the field), so every user of a name shares one channel.
namespace NamedEvents {
inline constexpr std::string_view OnEXPGiven = "OnEXPGiven";
inline constexpr std::string_view OnGameSummary = "OnGameSummary";
inline constexpr std::string_view OnHCGiven = "OnHCGiven";
inline constexpr std::string_view OnLanguageChanged = "OnLanguageChanged";
inline constexpr std::string_view OnMarketTriggerEnter = "OnMarketTriggerEnter";
inline constexpr std::string_view OnMarketTriggerExit = "OnMarketTriggerExit";
inline constexpr std::string_view OnNotification = "OnNotification";
inline constexpr std::string_view OnObjectCarryStart = "OnObjectCarryStart";
inline constexpr std::string_view OnObjectCarryEnd = "OnObjectCarryEnd";
inline constexpr std::string_view OnOutOfFuel = "OnOutOfFuel";
inline constexpr std::string_view OnQuestDialogueShow = "OnQuestDialogueShow";
inline constexpr std::string_view OnQuestDialogueHide = "OnQuestDialogueHide";
inline constexpr std::string_view OnRepairRequest = "OnRepairRequest";
inline constexpr std::string_view OnRepairSuccess = "OnRepairSuccess";
inline constexpr std::string_view OnSCGiven = "OnSCGiven";
inline constexpr std::string_view OnSleepStart = "OnSleepStart";
inline constexpr std::string_view OnSleepEnd = "OnSleepEnd";
inline constexpr std::string_view OnSurvivalBookShow = "OnSurvivalBookShow";
inline constexpr std::string_view OnSurvivalBookHide = "OnSurvivalBookHide";
inline constexpr std::string_view OnVehicleEnter = "OnVehicleEnter";
inline constexpr std::string_view OnVehicleExit = "OnVehicleExit";
inline constexpr std::string_view OnVehicleGiven = "OnVehicleGiven";

// Every event with what it carries, as the shipped channels declare it.
struct Entry {
    std::string_view name;
    engine::EventPayloadKind payload;
};
extern const Entry ALL[22];
}  // namespace NamedEvents

// The named variables.
namespace NamedVariables {
inline constexpr std::string_view ActivePlayerVehicle = "ActivePlayerVehicle";  // a scene object
inline constexpr std::string_view CurrentLanguage = "CurrentLanguage";          // a text
inline constexpr std::string_view DayTime = "DayTime";                          // a float, 0..1
}  // namespace NamedVariables

// Raises OnNotification with its array: the text, already translated, and the type as an int.
void RaiseNotification(engine::EventChannel* channel, std::string text, NotificationType type);
