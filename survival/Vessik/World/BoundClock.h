#pragma once

#include "engine/Core/Ref.h"
#include "survival/Vessik/World/ITimeManager.h"
#include "survival/Vessik/World/World.h"

// The clock a feature subscribed to, so that it unsubscribes from that very clock and not from
// whatever clock is active by then (the old one would go on calling a feature that is gone). A clock
// that is an engine object is followed by handle; any other clock (the world's own default, freed
// when replaced) is trusted only while it is still the active one.
class BoundClock {
public:
    // Binds the clock active now and returns it.
    ITimeManager& BindActive() {
        ITimeManager& clock = World::Time();
        _clock = &clock;
        _object = engine::Ref<ITimeManager>(&clock);
        return clock;
    }
    // The bound clock while it lives; null when none is bound or it is gone.
    ITimeManager* Get() const {
        if (!_clock) return nullptr;
        if (_object.ControlBlock()) return _object.Get();
        return &World::Time() == _clock ? _clock : nullptr;
    }
    void Reset() {
        _clock = nullptr;
        _object = nullptr;
    }

private:
    ITimeManager* _clock = nullptr;
    engine::Ref<ITimeManager> _object;
};
