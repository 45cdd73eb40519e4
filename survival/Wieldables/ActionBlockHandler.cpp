/*
 * Combines two independent blocks, a list of owners mirrored in a flag and an end time on the game
 * clock; the action is free once both have let go.
 */
#include "survival/Wieldables/ActionBlockHandler.h"

#include <algorithm>

#include "engine/Core/Time.h"

bool ActionBlockHandler::IsBlocked() const {
    return _isBlocked || _blockTimer > engine::Time::GameTime();
}

void ActionBlockHandler::AddBlocker(const void* owner) {
    if (std::find(_blockers.begin(), _blockers.end(), owner) != _blockers.end()) return;
    if (_blockers.capacity() == 0) _blockers.reserve(1);
    _blockers.push_back(owner);
    const bool wasBlocked = _isBlocked;
    _isBlocked = true;
    if (!wasBlocked) OnBlocked.Raise();
}

void ActionBlockHandler::RemoveBlocker(const void* owner) {
    auto it = std::find(_blockers.begin(), _blockers.end(), owner);
    if (it == _blockers.end()) return;
    _blockers.erase(it);
    _isBlocked = !_blockers.empty();
}

void ActionBlockHandler::AddDurationBlocker(float seconds) {
    const float now = engine::Time::GameTime();
    const float end = now + seconds;
    // With a block running until 10, 2 seconds asked for at 7 would end at 9 and change nothing.
    // The negated test also rejects a NaN.
    if (!(end > _blockTimer)) return;
    if (_blockTimer <= now) OnBlocked.Raise();
    _blockTimer = end;
}
