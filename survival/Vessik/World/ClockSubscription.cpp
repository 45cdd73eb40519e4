#include "survival/Vessik/World/ClockSubscription.h"

#include "survival/Vessik/World/World.h"

void ClockSubscription::Subscribe(std::function<void(int32_t, int32_t)> handler) {
    if (_subscribed) return;
    _subscribed = true;
    // The default clock never moves, and the world frees it when a real clock comes.
    if (dynamic_cast<World::DefaultTimeManager*>(&World::Time())) return;
    ITimeManager& clock = _clock.BindActive();
    _token = (clock.*_event).Add(std::move(handler));
}

void ClockSubscription::Unsubscribe() {
    if (!_subscribed) return;
    if (ITimeManager* clock = _clock.Get()) (clock->*_event).Remove(_token);
    _subscribed = false;
    _clock.Reset();
    _token = 0;
}

ITimeManager& ClockSubscription::Clock() const {
    ITimeManager* clock = _clock.Get();
    return clock ? *clock : World::Time();
}
