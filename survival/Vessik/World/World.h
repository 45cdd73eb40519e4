#pragma once

#include <memory>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "foundation/Messages/MessageDispatcher.h"
#include "survival/Vessik/World/ITimeManager.h"
#include "survival/Vessik/World/IWeatherManager.h"

// The one place the world's clock, weather and message bus are reached from. There is always a clock
// and a weather source: while no scene offers one, a fixed default stands in. The world belongs to
// the current runtime.
class World {
public:
    // A clock that stands at noon of day 0 and never raises anything.
    class DefaultTimeManager final : public ITimeManager {
    public:
        int32_t Day() const override { return 0; }
        int32_t Hour() const override { return 12; }
        int32_t Minute() const override { return 0; }
        int32_t Second() const override { return 0; }
        int32_t TotalMinutes() const override { return 0; }
        int32_t TotalHours() const override { return 0; }
        float DayTime() const override { return 0.5f; }
        ::TimeOfDay TimeOfDay() const override { return ::TimeOfDay::Afternoon; }
        // Kept only so that whoever sets it reads it back; this clock never moves.
        float DayTimeIncrementPerSecond() const override { return _increment; }
        void SetDayTimeIncrementPerSecond(float value) override { _increment = value; }

    private:
        float _increment = 1.0f;
    };

    // A mild day everywhere.
    class DefaultWeatherManager final : public IWeatherManager {
    public:
        static constexpr float DEFAULT_TEMPERATURE_CELSIUS = DEFAULT_TEMPERATURE_IN_CELSIUS;
        float GlobalTemperature() const override { return DEFAULT_TEMPERATURE_CELSIUS; }
        float GetTemperatureAtPoint(const glm::vec3&) const override { return DEFAULT_TEMPERATURE_CELSIUS; }
    };

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Made on first use, once per runtime.
    static World& Instance();
    // Null drops the current one; the next use makes a fresh world.
    static void SetInstance(std::unique_ptr<World> world);

    // The active clock; never null. A clock that is an engine object and was destroyed while active
    // gives way to a fresh default.
    static ITimeManager& Time();
    // Null installs a fresh default clock. Setting the active clock again is refused with a warning.
    // A clock that is no engine object is kept alive by the caller while it is active.
    static void SetTime(ITimeManager* time);
    static IWeatherManager& Weather();
    static void SetWeather(IWeatherManager* weather);
    static MessageDispatcher& Message();

    // (previous, new).
    engine::Event<ITimeManager*, ITimeManager*> TimeManagerChanged;
    engine::Event<IWeatherManager*, IWeatherManager*> WeatherManagerChanged;

private:
    // One active manager: the world's own default, an engine object held by handle, or a plain
    // object its caller keeps alive while it is active.
    template <class I>
    struct Active {
        I* raw = nullptr;
        engine::Ref<I> object;
        // The default the world made itself, while it is active.
        std::unique_ptr<I> ownDefault;
        // Null once an engine object that was set has been destroyed.
        I* Get() const { return object ? object.Get() : (object.ControlBlock() ? nullptr : raw); }
    };

    template <class I, class Default>
    static I& Current(Active<I>& active);
    template <class I, class Default>
    static void Swap(Active<I>& active, I* value, engine::Event<I*, I*>& changed, const char* sameWarning);

    MessageDispatcher _message;
    Active<IWeatherManager> _weather;
    Active<ITimeManager> _time;
};
