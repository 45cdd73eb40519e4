#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/Content/FieldMacros.h"

// A point of game time: a day and the fraction of that day (0 at midnight, 0.5 at noon).
class GameTime {
public:
    CAMPER_RECORD(GameTime, _day, _dayTime)

    GameTime() = default;
    GameTime(int32_t day, float dayTime) : _day(day), _dayTime(dayTime) {}
    GameTime(int32_t day, int32_t hours, int32_t minutes, int32_t seconds);

    int32_t Day() const { return _day; }
    float DayTime() const { return _dayTime; }
    int32_t Hour() const;
    int32_t Minute() const;
    int32_t Second() const;

    // Same day, and day times equal within float rounding.
    friend bool operator==(const GameTime& a, const GameTime& b);
    bool Equals(const GameTime& other) const { return *this == other; }

private:
    int32_t _day = 0;
    float _dayTime = 0;
};

// By the day only: day times that compare equal within the tolerance may differ in their bits.
template <>
struct std::hash<GameTime> {
    size_t operator()(const GameTime& time) const noexcept { return std::hash<int32_t>()(time.Day()); }
};
