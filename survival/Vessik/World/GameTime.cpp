/*
 * Builds a game time from clock figures, reads them back from the day fraction, and compares two
 * times with a tolerance.
 */
#include "survival/Vessik/World/GameTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "survival/Vessik/World/WorldExtensions.h"

GameTime::GameTime(int32_t day, int32_t hours, int32_t minutes, int32_t seconds)
    : _day(day), _dayTime(WorldExtensions::CalculateNormalizedDayTime(hours, minutes, seconds)) {}

int32_t GameTime::Hour() const { return WorldExtensions::GetHour(_dayTime); }
int32_t GameTime::Minute() const { return WorldExtensions::GetMinute(_dayTime); }
int32_t GameTime::Second() const { return WorldExtensions::GetSecond(_dayTime); }

bool operator==(const GameTime& a, const GameTime& b) {
    if (a._day != b._day) return false;
    const float difference = std::abs(a._dayTime - b._dayTime);
    const float magnitude = std::max(std::abs(a._dayTime), std::abs(b._dayTime));
    // The tolerance scales with the day time: at 0.5 it is 5e-7 of a day, about 0.04 s. The tiny
    // floor lets two midnights match, as 0 < 0 would fail.
    return difference < std::max(magnitude * 1e-6f, 8 * std::numeric_limits<float>::denorm_min());
}
