/*
 * Fixes an action's end when it is made and reads its progress off the game clock.
 */
#include "survival/CustomActions/CustomActionArgs.h"

#include <cmath>
#include <utility>

#include "engine/Core/Time.h"

CustomActionArgs::CustomActionArgs(std::string description, float duration, bool canCancel,
                                   Callback completedCallback, Callback cancelledCallback)
    : Description(std::move(description)),
      CanCancel(canCancel),
      CompletedCallback(std::move(completedCallback)),
      CancelledCallback(std::move(cancelledCallback)),
      _startTime(engine::Time::GameTime()) {
    EndTime = _startTime + duration;
}

float CustomActionArgs::GetProgress() const {
    const float span = EndTime - _startTime;
    // The negated test also catches a NaN span.
    if (!(span > 0.0f) || !std::isfinite(span)) return 1.0f;
    // Made at 10 for 4 seconds, it reads 1 - (14 - 13) / 4 = 0.75 at 13.
    return 1.0f - (EndTime - engine::Time::GameTime()) / span;
}
