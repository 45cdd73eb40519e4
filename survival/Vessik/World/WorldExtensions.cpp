/*
 * Converts between day fractions, clock figures, parts of the day and real durations, and formats
 * times as text. The functions keep no state and work from their arguments alone. Hours, minutes
 * and seconds all come from WholeUnitsOfDay, which TimeManager uses for its totals too, so they
 * round alike at the edge of a unit.
 */
#include "survival/Vessik/World/WorldExtensions.h"

#include <cmath>

#include <fmt/format.h>

namespace {

// A few float steps in relative terms: more than the rounding of a day time, far less than a second.
constexpr double ROUNDING_TOLERANCE = 2.5e-7;

// Counts the whole units since midnight and keeps the remainder within the next larger one: at
// 0.26 there are 374 whole minutes, and 374 % 60 is minute 14 (of hour 6).
int32_t WholeModulo(float dayTime, double unitsPerDay, int32_t modulo) {
    return static_cast<int32_t>(WorldExtensions::WholeUnitsOfDay(dayTime, unitsPerDay) % modulo);
}

// The caller owns both strings, so the returned reference stays valid after this call. Clearing
// matters because a reused builder may still hold earlier text.
std::string& Cleared(std::string* builder, std::string& own) {
    std::string& text = builder ? *builder : own;
    text.clear();
    return text;
}

}  // namespace

// An increment of 0.001 gives 1000 s. TimeManager's timeSpeed is not part of the figure.
float WorldExtensions::GetDayDurationInRealSeconds(const ITimeManager& time) {
    return 1.0f / time.DayTimeIncrementPerSecond();
}

float WorldExtensions::GetDayDurationInRealMinutes(const ITimeManager& time) {
    return 1.0f / (time.DayTimeIncrementPerSecond() * 60.0f);
}

void WorldExtensions::SetDayDurationToRealSeconds(ITimeManager& time, float seconds) {
    time.SetDayTimeIncrementPerSecond(1.0f / seconds);
}

// A day of 20 minutes is 1200 s, an increment of about 0.00083. The length must be above 0.
void WorldExtensions::SetDayDurationToRealMinutes(ITimeManager& time, float minutes) {
    time.SetDayTimeIncrementPerSecond(1.0f / (minutes * 60.0f));
}

GameTime WorldExtensions::GetGameTime(const ITimeManager& time) { return GameTime(time.Day(), time.DayTime()); }

bool WorldExtensions::IsDaytime(TimeOfDay timeOfDay) {
    return timeOfDay == TimeOfDay::Morning || timeOfDay == TimeOfDay::Afternoon;
}

bool WorldExtensions::IsNighttime(TimeOfDay timeOfDay) {
    return timeOfDay == TimeOfDay::Evening || timeOfDay == TimeOfDay::Night;
}

TimeOfDay WorldExtensions::GetTimeOfDay(float dayTime) {
    if (dayTime < 0.25f) return TimeOfDay::Night;
    if (dayTime < 0.5f) return TimeOfDay::Morning;
    if (dayTime < 0.7f) return TimeOfDay::Afternoon;
    if (dayTime < 0.83f) return TimeOfDay::Evening;
    return TimeOfDay::Night;
}

// 18:30:00 is 66600 / 86400, about 0.771. Nothing is wrapped, so 24 hours give 1.0.
float WorldExtensions::CalculateNormalizedDayTime(int32_t hours, int32_t minutes, int32_t seconds) {
    return static_cast<float>(hours * 3600 + minutes * 60 + seconds) / 86400.0f;
}

int64_t WorldExtensions::WholeUnitsOfDay(float dayTime, double unitsPerDay) {
    const double units = static_cast<double>(dayTime) * unitsPerDay;
    // A float can land a hair below a whole unit, and the floor would then show the previous one.
    // The upward nudge mends that and stays small: at the end of a day counted in seconds it is
    // about 0.02 s.
    return static_cast<int64_t>(std::floor(units + std::abs(units) * ROUNDING_TOLERANCE));
}

int32_t WorldExtensions::GetHour(float dayTime) { return WholeModulo(dayTime, 24.0, 24); }
int32_t WorldExtensions::GetMinute(float dayTime) { return WholeModulo(dayTime, 1440.0, 60); }
int32_t WorldExtensions::GetSecond(float dayTime) { return WholeModulo(dayTime, 86400.0, 60); }

std::string WorldExtensions::FormatTimeWithPrefixes(const ITimeManager& time) {
    return fmt::format("Day: {} | Hour: {} | Minute: {}", time.Day(), time.Hour(), time.Minute());
}

std::string WorldExtensions::FormatGameTimeWithPrefixes(const GameTime& time) {
    return fmt::format("Day: {} | Hour: {} | Minute: {}", time.Day(), time.Hour(), time.Minute());
}

std::string WorldExtensions::FormatDayTime(const ITimeManager& time, bool hours, bool minutes, bool seconds,
                                           std::string* builder) {
    std::string own;
    std::string& text = Cleared(builder, own);
    if (!builder) text.reserve(8);
    auto append = [&text](int32_t value) {
        // The colon goes before a part once there is text, so any choice of parts joins without a
        // stray one; this relies on the text starting empty.
        if (!text.empty()) text += ':';
        text += fmt::format("{:02}", value);
    };
    if (hours) append(time.Hour());
    if (minutes) append(time.Minute());
    if (seconds) append(time.Second());
    return text;
}

std::string WorldExtensions::FormatDayTimeWithSuffixes(const ITimeManager& time, bool hours, bool minutes,
                                                       bool seconds, std::string* builder) {
    std::string own;
    std::string& text = Cleared(builder, own);
    auto append = [&text](int32_t value, const char* suffix) {
        // Zero parts are left out and the suffix brings its own space: 2:00:05 gives "2h 5s " with
        // a trailing space, and midnight gives an empty string.
        if (value > 0) text += fmt::format("{}{}", value, suffix);
    };
    if (hours) append(time.Hour(), "h ");
    if (minutes) append(time.Minute(), "m ");
    if (seconds) append(time.Second(), "s ");
    return text;
}

std::string WorldExtensions::FormatMinuteWithSuffixes(int32_t minutes) {
    if (minutes < 0) return {};
    // Exactly 60 stays "60m", while 61 becomes "1h 1m" and 120 becomes "2h 0m".
    if (minutes <= 60) return fmt::format("{}m", minutes);
    return fmt::format("{}h {}m", minutes / 60, minutes % 60);
}
