/*
 * Holds the table that pairs each event name with its payload kind, and builds the two-part
 * payload of a notification for whoever has the channel at hand.
 */
#include "game/Events/NamedEvents.h"

using engine::EventPayloadKind;

namespace NamedEvents {
// The size is written here and in the header, and both must change with a new event. An extra
// entry fails to compile, but a missing one would leave a last entry with an empty name.
const Entry ALL[22] = {
    {OnEXPGiven, EventPayloadKind::Int},
    {OnGameSummary, EventPayloadKind::Array},
    {OnHCGiven, EventPayloadKind::Int},
    {OnLanguageChanged, EventPayloadKind::Text},
    {OnMarketTriggerEnter, EventPayloadKind::Array},
    {OnMarketTriggerExit, EventPayloadKind::None},
    {OnNotification, EventPayloadKind::Array},
    {OnObjectCarryStart, EventPayloadKind::None},
    {OnObjectCarryEnd, EventPayloadKind::None},
    {OnOutOfFuel, EventPayloadKind::None},
    {OnQuestDialogueShow, EventPayloadKind::None},
    {OnQuestDialogueHide, EventPayloadKind::None},
    {OnRepairRequest, EventPayloadKind::None},
    {OnRepairSuccess, EventPayloadKind::None},
    {OnSCGiven, EventPayloadKind::Int},
    {OnSleepStart, EventPayloadKind::None},
    {OnSleepEnd, EventPayloadKind::None},
    {OnSurvivalBookShow, EventPayloadKind::Object},
    {OnSurvivalBookHide, EventPayloadKind::Object},
    {OnVehicleEnter, EventPayloadKind::None},
    {OnVehicleExit, EventPayloadKind::None},
    {OnVehicleGiven, EventPayloadKind::Int},
};
}  // namespace NamedEvents

void RaiseNotification(engine::EventChannel* channel, std::string text, NotificationType type) {
    if (!channel) return;
    // Listeners read the parts by position, text first. A Fail toast arrives as the text and 2.
    channel->Raise(engine::EventArgs{std::move(text), static_cast<int>(type)});
}
