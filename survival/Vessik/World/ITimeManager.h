#pragma once

#include <cstdint>
#include <functional>

#include "engine/Core/Event.h"
#include "survival/Vessik/World/TimeOfDay.h"

// (total, change): the new running total (minutes, hours or the day number) and its difference from
// the previous total. Game-time rules count the change and ignore a negative one.
using TimeChangedEventHandler = std::function<void(int32_t, int32_t)>;

// The world clock as every feature sees it (through World::Time()).
class ITimeManager {
public:
    virtual ~ITimeManager() = default;

    virtual int32_t Day() const = 0;
    virtual int32_t Hour() const = 0;
    virtual int32_t Minute() const = 0;
    virtual int32_t Second() const = 0;
    virtual int32_t TotalMinutes() const = 0;
    virtual int32_t TotalHours() const = 0;
    // 0 at midnight, 0.5 at noon.
    virtual float DayTime() const = 0;
    virtual ::TimeOfDay TimeOfDay() const = 0;
    // The fraction of a day that passes per real second.
    virtual float DayTimeIncrementPerSecond() const = 0;
    virtual void SetDayTimeIncrementPerSecond(float value) = 0;

    engine::Event<int32_t, int32_t> MinuteChanged;
    engine::Event<int32_t, int32_t> HourChanged;
    engine::Event<int32_t, int32_t> DayChanged;
    engine::Event<float> DayTimeChanged;
    engine::Event<::TimeOfDay> TimeOfDayChanged;
};
