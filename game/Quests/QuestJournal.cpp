/*
 * Turns a quest's success into pay events while the component is enabled. OnEnable subscribes to
 * QuestService, and OnQuestStateChanged looks up the quest and raises the channels for each reward
 * record.
 */
#include "game/Quests/QuestJournal.h"

#include "engine/Content/Serialization.h"
#include "game/Events/NamedEvents.h"
#include "game/Quests/QuestDefinition.h"

CAMPER_REGISTER_TYPE(QuestJournal)
CAMPER_DEFINE_FIELDS(QuestJournal)

void QuestJournal::OnEnable() {
    // The token guard prevents a second subscription, which would pay every reward twice.
    if (!_token) _token = QuestService::StateChanged().Add(this, &QuestJournal::OnQuestStateChanged);
}

void QuestJournal::OnDisable() {
    QuestService::StateChanged().Remove(_token);
    _token = 0;
}

void QuestJournal::OnQuestStateChanged(int questId, QuestState state) {
    const QuestDefinition* quest = QuestService::Find(questId);
    if (!quest || state != QuestState::Successful) return;
    engine::EventChannel* exp =
        engine::EventChannel::Get(_onEXPGivenScriptableEvent, NamedEvents::OnEXPGiven);
    engine::EventChannel* sc = engine::EventChannel::Get(_onSCGivenScriptableEvent, NamedEvents::OnSCGiven);
    engine::EventChannel* hc = engine::EventChannel::Get(_onHCGivenScriptableEvent, NamedEvents::OnHCGiven);
    engine::EventChannel* vehicle =
        engine::EventChannel::Get(_onVehicleGivenScriptableEvent, NamedEvents::OnVehicleGiven);
    // A copy: a listener may change the catalogue while we pay.
    const std::vector<QuestReward> rewards = quest->Rewards();
    // A record with exp 100, sc 0, hc 5 and vehicleId -99 raises 100, 0 and 5 and no vehicle
    // event. A missing channel skips just its own payment.
    for (const QuestReward& reward : rewards) {
        if (exp) exp->Raise(reward.expAmount);
        if (sc) sc->Raise(reward.scAmount);
        if (hc) hc->Raise(reward.hcAmount);
        if (vehicle && reward.vehicleId != QuestReward::NO_VEHICLE) vehicle->Raise(reward.vehicleId);
    }
}
