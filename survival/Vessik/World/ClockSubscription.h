#pragma once

#include <cstdint>
#include <functional>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "survival/Vessik/World/ITimeManager.h"

// One subscription of a game-time rule to one event of the world clock. It remembers the clock it
// was made on and is removed from that clock, whichever clock is current by then: a scene switch or
// a disabled clock component in between must not leave it behind on the old one or take someone
// else's off the new one. A clock that is an engine object is held by handle and forgotten once
// destroyed; the world's default clock raises nothing and is not held at all.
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
    ITimeManager* Held() const;

    ClockEvent _event;
    bool _subscribed = false;
    // The clock when it is an engine object; tests false once it is destroyed.
    engine::Ref<ITimeManager> _object;
    // A clock of another kind, which its owner keeps alive while anything counts on it.
    ITimeManager* _plain = nullptr;
    engine::EventToken _token = 0;
};
