#pragma once

#include <functional>
#include <string>

// One timed action for the overlay: what it says, when it ends in game time, and what to call when it
// ends or is stopped early. Its clock starts when the arguments are made, not when the overlay shows
// them, so arguments kept for a while before they are started lose that while.
class CustomActionArgs {
public:
    using Callback = std::function<void()>;

    // No action: it says nothing and ended at time 0.
    CustomActionArgs() = default;
    // Starts at the game time now (scaled). A duration of 0 or less has ended already, so the overlay
    // completes it in the first frame after it starts.
    CustomActionArgs(std::string description, float duration, bool canCancel, Callback completedCallback = {},
                     Callback cancelledCallback = {});

    // 0 at the start, 1 at the end, past 1 after it. An action whose span is zero, negative or not
    // finite reads 1: it is as good as done, and a fill must never be fed 0 / 0.
    float GetProgress() const;

    // Game time in seconds at which the action completes.
    float EndTime = 0.0f;
    // Shown while it runs.
    std::string Description;
    // Whether CancelCurrentAction may stop it; Escape stops it either way.
    bool CanCancel = false;
    // Either may be empty, and is then skipped.
    Callback CompletedCallback;
    Callback CancelledCallback;

private:
    // Game time in seconds when the arguments were made.
    float _startTime = 0.0f;
};
