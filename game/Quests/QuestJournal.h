#pragma once

#include "engine/Content/EventChannel.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "game/Quests/QuestService.h"

// The quest journal's paying side: when a quest it knows succeeds, each of its reward records is paid
// through the pay events, in order. A failed quest pays nothing.
class QuestJournal final : public engine::Behaviour {
    CAMPER_FIELDS(QuestJournal, engine::Behaviour, _onEXPGivenScriptableEvent, _onSCGivenScriptableEvent,
                  _onHCGivenScriptableEvent, _onVehicleGivenScriptableEvent)

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnQuestStateChanged(int questId, QuestState state);

    engine::Ref<engine::EventChannel> _onEXPGivenScriptableEvent;
    engine::Ref<engine::EventChannel> _onSCGivenScriptableEvent;
    engine::Ref<engine::EventChannel> _onHCGivenScriptableEvent;
    engine::Ref<engine::EventChannel> _onVehicleGivenScriptableEvent;
    engine::EventToken _token = 0;
};
