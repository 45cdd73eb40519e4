#pragma once

#include <cstdint>
#include <functional>

#include "engine/Core/Event.h"
#include "survival/Vessik/World/BoundClock.h"
#include "survival/Vessik/World/ITimeManager.h"

// One subscription of a game-time rule to one event of the world clock. It remembers the clock it
// was made on (a BoundClock) and is removed from that clock, whichever clock is current by then: a
// scene switch or a disabled clock component in between must not leave it behind on the old one or
// take someone else's off the new one. The world's default clock raises nothing and is not subscribed
// to at all.
class ClockSubscription {
public:
    using ClockEvent = engine::Event<int32_t, int32_t> ITimeManager::*;

    explicit ClockSubscription(ClockEvent event) : _event(event) {}
    ~ClockSubscription() { Unsubscribe(); }
    ClockSubscription(const ClockSubscription&) = delete;
    ClockSubscription& operator=(const ClockSubscription&) = delete;

    bool IsSubscribed() const { return _subscribed; }
    // Subscribes to World::Time(); nothing when already subscribed.
    void Subscribe(std::function<void(int32_t, int32_t)> handler);
    void Unsubscribe();
    // The clock subscribed to while it lasts, else the world's current one.
    ITimeManager& Clock() const;

private:
    ClockEvent _event;
    bool _subscribed = false;
    BoundClock _clock;
    engine::EventToken _token = 0;
};
