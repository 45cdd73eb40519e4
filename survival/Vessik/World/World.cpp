#include "survival/Vessik/World/World.h"

#include "engine/Core/Log.h"

namespace {

std::unique_ptr<World>& Current() {
    static std::unique_ptr<World> s_Instance;
    return s_Instance;
}

// Swaps `active` to `value` (or to a fresh default for null) and tells the listeners. The default that
// was replaced lives until they have seen it go.
template <class I, class Default>
void Swap(I*& active, std::unique_ptr<I>& ownDefault, I* value, engine::Event<I*, I*>& changed,
          const char* sameWarning) {
    if (value && value == active) {
        engine::Log::Warning(sameWarning);
        return;
    }
    std::unique_ptr<I> previousDefault = std::move(ownDefault);
    if (!value) {
        ownDefault = std::make_unique<Default>();
        value = ownDefault.get();
    }
    I* previous = active;
    active = value;
    changed.Raise(previous, value);
}

}  // namespace

World::World()
    : _defaultWeather(std::make_unique<DefaultWeatherManager>()), _defaultTime(std::make_unique<DefaultTimeManager>()) {
    _weather = _defaultWeather.get();
    _time = _defaultTime.get();
}

World::~World() = default;

World& World::Instance() {
    auto& current = Current();
    if (!current) current = std::make_unique<World>();
    return *current;
}

void World::SetInstance(std::unique_ptr<World> world) { Current() = std::move(world); }

ITimeManager& World::Time() { return *Instance()._time; }

void World::SetTime(ITimeManager* time) {
    World& w = Instance();
    Swap<ITimeManager, DefaultTimeManager>(w._time, w._defaultTime, time, w.TimeManagerChanged,
                                           "You're trying to set the time manager to the active one.");
}

IWeatherManager& World::Weather() { return *Instance()._weather; }

void World::SetWeather(IWeatherManager* weather) {
    World& w = Instance();
    Swap<IWeatherManager, DefaultWeatherManager>(w._weather, w._defaultWeather, weather, w.WeatherManagerChanged,
                                                 "You're trying to set the weather manager to the active one.");
}

MessageDispatcher& World::Message() { return Instance()._message; }
