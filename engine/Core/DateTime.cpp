/*
 * Converts between calendar dates, Unix time and ticks counted from year 1. Creation from parts or
 * the clock goes through Unix ticks and FromUnix, which shifts the epoch and packs the kind into
 * the raw form. Reading a date goes back through Civil and CivilFromDays, while the time of day
 * comes straight from the ticks.
 */
#include "engine/Core/DateTime.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr int64_t SECONDS_FROM_YEAR_1_TO_1970 = 62135596800LL;
constexpr uint64_t TICK_MASK = (1ull << 62) - 1;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end; January and February belong to
    // the year before.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era 4 and doe 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March: doy 306 gives 1532 / 153 = 10, which becomes January below.
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

DateTime FromUnix(int64_t unixTicks, DateTime::Kind kind) {
    return DateTime::FromRaw((static_cast<uint64_t>(kind) << 62) |
                             static_cast<uint64_t>(unixTicks + SECONDS_FROM_YEAR_1_TO_1970 * DateTime::TICKS_PER_SECOND));
}

int64_t UnixTicksNow() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

}  // namespace

DateTime DateTime::UtcNow() { return FromUnix(UnixTicksNow(), Kind::Utc); }

DateTime DateTime::Now() {
    const int64_t ticks = UnixTicksNow();
    std::time_t seconds = static_cast<std::time_t>(ticks / TICKS_PER_SECOND);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Adding the UTC offset makes the stored ticks read as local wall-clock time.
    return FromUnix(ticks + static_cast<int64_t>(local.tm_gmtoff) * TICKS_PER_SECOND, Kind::Local);
}

DateTime DateTime::FromRaw(uint64_t raw) {
    DateTime d;
    d._ticks = static_cast<int64_t>(raw & TICK_MASK);
    d._kind = static_cast<Kind>(raw >> 62);
    return d;
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, Kind kind) {
    const int64_t days = DaysFromCivil(year, month, day);
    const int64_t unixSeconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return FromUnix(unixSeconds * TICKS_PER_SECOND, kind);
}

void DateTime::Civil(int& year, int& month, int& day) const {
    const int64_t unixSeconds = _ticks / TICKS_PER_SECOND - SECONDS_FROM_YEAR_1_TO_1970;
    int64_t days = unixSeconds / 86400;
    // Division truncates toward zero, so one second before 1970 would give day 0; the step back
    // makes it day -1, 31 December 1969.
    if (unixSeconds % 86400 < 0) --days;
    CivilFromDays(days, year, month, day);
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}
// Tick 0 is a midnight, so the time of day needs no calendar conversion.
int DateTime::Hour() const { return static_cast<int>((_ticks / TICKS_PER_SECOND / 3600) % 24); }
int DateTime::Minute() const { return static_cast<int>((_ticks / TICKS_PER_SECOND / 60) % 60); }
int DateTime::Second() const { return static_cast<int>((_ticks / TICKS_PER_SECOND) % 60); }

std::string DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(), Second());
}

}  // namespace engine
