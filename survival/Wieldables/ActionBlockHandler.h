#pragma once

#include <vector>

#include "engine/Core/Event.h"

// Keeps one action of a wieldable (use, aim, reload) from starting: blocked while any owner holds it,
// or until a time on the scaled game clock. Owners are told apart by address only and never reached
// through it, so an owner that goes away without removing itself only keeps the action blocked.
class ActionBlockHandler {
public:
    // Held by an owner, or a duration still running.
    bool IsBlocked() const;

    // Raises OnBlocked when no owner blocked before; an owner already listed changes nothing.
    void AddBlocker(const void* owner);
    void RemoveBlocker(const void* owner);
    // Blocked for `seconds` from now; a shorter block never shortens a running one. Raises OnBlocked
    // when no duration was running.
    void AddDurationBlocker(float seconds);
    void ClearDurationBlockers() { _blockTimer = 0.0f; }

    // The action became blocked; a running one should stop.
    engine::Event<> OnBlocked;

private:
    std::vector<const void*> _blockers;
    float _blockTimer = 0.0f;
    bool _isBlocked = false;
};
