#pragma once

#include <string_view>

#include "engine/Core/Event.h"

class QuestDefinition;

enum class QuestState { Inactive = 0, Active = 1, Successful = 2, Failed = 3 };

// Where the game's quests stand. Every change is sent as the quest-state message, which the journal
// listens to; the states belong to the current runtime. Main thread only.
class QuestService {
public:
    // Quests not in the catalogue are refused (logged); setting the state a quest already has sends
    // nothing, so a reward is never paid twice for one success.
    static bool SetState(int questId, QuestState state);
    static QuestState GetState(int questId);
    // The catalogue's quest with that id; null when there is none.
    static const QuestDefinition* Find(int questId);
    static const char* StateName(QuestState state);

    // The quest-state message: the quest's id and its new state.
    static engine::Event<int, QuestState>& StateChanged();
};
