#include "survival/Vessik/World/World.h"

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace {

// SetInstance may hand the runtime a world made elsewhere, so the service holds it by pointer.
struct WorldSlot {
    std::unique_ptr<World> s_Instance;
};

std::unique_ptr<World>& Slot() { return engine::Service<WorldSlot>().s_Instance; }

}  // namespace

template <class I, class Default>
I& World::Current(Active<I>& active) {
    if (I* manager = active.Get()) return *manager;
    // The manager was destroyed without stepping down; a fresh default takes its place quietly, as
    // nobody is left to tell that the old one went.
    active.object = nullptr;
    active.ownDefault = std::make_unique<Default>();
    active.raw = active.ownDefault.get();
    return *active.raw;
}

// Swaps the active manager to `value` (or to a fresh default for null) and tells the listeners. The
// default that was replaced lives until they have seen it go.
template <class I, class Default>
void World::Swap(Active<I>& active, I* value, engine::Event<I*, I*>& changed, const char* sameWarning) {
    I* previous = &Current<I, Default>(active);
    if (value && value == previous) {
        engine::Log::Warning(sameWarning);
        return;
    }
    std::unique_ptr<I> previousDefault = std::move(active.ownDefault);
    if (!value) {
        active.ownDefault = std::make_unique<Default>();
        value = active.ownDefault.get();
    }
    active.raw = value;
    active.object = value == active.ownDefault.get() ? nullptr : engine::Ref<I>(value);
    changed.Raise(previous, value);
}

World::World() {
    _weather.ownDefault = std::make_unique<DefaultWeatherManager>();
    _weather.raw = _weather.ownDefault.get();
    _time.ownDefault = std::make_unique<DefaultTimeManager>();
    _time.raw = _time.ownDefault.get();
}

World::~World() = default;

World& World::Instance() {
    auto& current = Slot();
    if (!current) current = std::make_unique<World>();
    return *current;
}

void World::SetInstance(std::unique_ptr<World> world) { Slot() = std::move(world); }

ITimeManager& World::Time() { return Current<ITimeManager, DefaultTimeManager>(Instance()._time); }

void World::SetTime(ITimeManager* time) {
    World& w = Instance();
    Swap<ITimeManager, DefaultTimeManager>(w._time, time, w.TimeManagerChanged,
                                           "You're trying to set the time manager to the active one.");
}

IWeatherManager& World::Weather() { return Current<IWeatherManager, DefaultWeatherManager>(Instance()._weather); }

void World::SetWeather(IWeatherManager* weather) {
    World& w = Instance();
    Swap<IWeatherManager, DefaultWeatherManager>(w._weather, weather, w.WeatherManagerChanged,
                                                 "You're trying to set the weather manager to the active one.");
}

MessageDispatcher& World::Message() { return Instance()._message; }
