#include "survival/Vessik/World/ClockSubscription.h"

#include "survival/Vessik/World/World.h"

ITimeManager* ClockSubscription::Held() const { return _object ? _object.Get() : _plain; }

void ClockSubscription::Subscribe(std::function<void(int32_t, int32_t)> handler) {
    if (_subscribed) return;
    _subscribed = true;
    ITimeManager& clock = World::Time();
    // The default clock never moves, and the world frees it when a real clock comes.
    if (dynamic_cast<World::DefaultTimeManager*>(&clock)) return;
    engine::Ref<ITimeManager> object(&clock);
    if (object.ControlBlock())
        _object = std::move(object);
    else
        _plain = &clock;
    _token = (clock.*_event).Add(std::move(handler));
}

void ClockSubscription::Unsubscribe() {
    if (!_subscribed) return;
    if (ITimeManager* clock = Held()) (clock->*_event).Remove(_token);
    _subscribed = false;
    _object = nullptr;
    _plain = nullptr;
    _token = 0;
}

ITimeManager& ClockSubscription::Clock() const {
    ITimeManager* clock = Held();
    return clock ? *clock : World::Time();
}
