#pragma once

#include <cstdint>
#include <string>

#include "survival/Vessik/World/GameTime.h"
#include "survival/Vessik/World/ITimeManager.h"
#include "survival/Vessik/World/TimeOfDay.h"

// Conversions, day and night tests and clock texts over the world clock.
class WorldExtensions {
public:
    static float GetDayDurationInRealSeconds(const ITimeManager& time);
    static float GetDayDurationInRealMinutes(const ITimeManager& time);
    static void SetDayDurationToRealSeconds(ITimeManager& time, float seconds);
    static void SetDayDurationToRealMinutes(ITimeManager& time, float minutes);
    static GameTime GetGameTime(const ITimeManager& time);

    // By the clock's time of day: morning and afternoon are day, evening and night are night.
    static bool IsDayTime(const ITimeManager& time) { return IsDaytime(time.TimeOfDay()); }
    static bool IsNightTime(const ITimeManager& time) { return IsNighttime(time.TimeOfDay()); }
    static bool IsDaytime(TimeOfDay timeOfDay);
    static bool IsNighttime(TimeOfDay timeOfDay);
    // By the sun: strictly between 0.25 and 0.83 is day. Unlike the time of day, this still calls
    // the evening (0.7 to 0.83) day; 0.25 and 0.83 themselves are neither.
    static bool IsDaytime(float dayTime) { return dayTime > 0.25f && dayTime < 0.83f; }
    static bool IsNighttime(float dayTime) { return dayTime > 0.83f || dayTime < 0.25f; }
    static TimeOfDay GetTimeOfDay(float dayTime);

    static float CalculateNormalizedDayTime(int32_t hours, int32_t minutes, int32_t seconds);
    static int32_t GetHour(float dayTime);
    static int32_t GetMinute(float dayTime);
    static int32_t GetSecond(float dayTime);
    // The whole units (1440 for minutes) of a day passed at `dayTime`, unwrapped, so 1.0 gives all
    // of them. A day time made from whole hours, minutes or seconds lies up to a float rounding below
    // its exact value; it still reads as that whole unit, not the one before.
    static int64_t WholeUnitsOfDay(float dayTime, double unitsPerDay);

    // "Day: 3 | Hour: 7 | Minute: 5".
    static std::string FormatTimeWithPrefixes(const ITimeManager& time);
    static std::string FormatGameTimeWithPrefixes(const GameTime& time);
    // The selected parts as a clock, two digits each: "07:05". The builder, when given, is cleared
    // and reused.
    static std::string FormatDayTime(const ITimeManager& time, bool hours, bool minutes, bool seconds,
                                     std::string* builder = nullptr);
    // The selected parts above 0 as a duration: "7h 5m " (the trailing blank stays).
    static std::string FormatDayTimeWithSuffixes(const ITimeManager& time, bool hours, bool minutes,
                                                 bool seconds, std::string* builder = nullptr);
    // "" below 0, "{m}m" up to an hour, "{h}h {m}m" above.
    static std::string FormatMinuteWithSuffixes(int32_t minutes);
};
