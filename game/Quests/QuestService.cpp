/*
 * Keeps quest states in a runtime service and announces changes. SetState checks the id against
 * the definitions, stores the new state and then raises the event; GetState reads the same map.
 */
#include "game/Quests/QuestService.h"

#include <unordered_map>

#include <fmt/format.h>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "game/Quests/QuestDefinition.h"

namespace {

struct Quests {
    std::unordered_map<int, QuestState> states;
    engine::Event<int, QuestState> changed;
};

Quests& Held() {
    return engine::Service<Quests>();
}

}  // namespace

const QuestDefinition* QuestService::Find(int questId) {
    const auto& byId = QuestDefinition::DefinitionsById();
    const auto found = byId.find(questId);
    return found == byId.end() ? nullptr : found->second;
}

QuestState QuestService::GetState(int questId) {
    const auto& states = Held().states;
    const auto found = states.find(questId);
    // A quest without an entry counts as Inactive, so nothing has to be filled in beforehand.
    return found == states.end() ? QuestState::Inactive : found->second;
}

bool QuestService::SetState(int questId, QuestState state) {
    if (!Find(questId)) {
        engine::Log::Warning(fmt::format("There is no quest {}; its state stays as it was.", questId));
        return false;
    }
    Quests& quests = Held();
    // A new entry starts as Inactive, the zero value; setting Inactive on an untouched quest
    // therefore returns true without a message.
    QuestState& held = quests.states[questId];
    if (held == state) return true;
    // Stored before the event is raised, so a listener calling GetState sees the new state.
    held = state;
    quests.changed.Raise(questId, state);
    return true;
}

const char* QuestService::StateName(QuestState state) {
    switch (state) {
        case QuestState::Inactive:
            return "Inactive";
        case QuestState::Active:
            return "Active";
        case QuestState::Successful:
            return "Successful";
        case QuestState::Failed:
            return "Failed";
    }
    // Reached by a value outside the enum, such as one cast from an integer.
    return "?";
}

engine::Event<int, QuestState>& QuestService::StateChanged() {
    return Held().changed;
}
