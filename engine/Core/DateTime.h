#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A date and time in the tick form saved files store: 100-nanosecond ticks since 1 January of
// year 1 in the low 62 bits, the kind (unspecified 0, UTC 1, local 2) in the top 2 bits.
class DateTime {
public:
    enum class Kind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;

    DateTime() = default;
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime FromRaw(uint64_t raw);
    static DateTime FromParts(int year, int month, int day, int hour, int minute, int second, Kind kind);

    uint64_t Raw() const { return (static_cast<uint64_t>(_kind) << 62) | static_cast<uint64_t>(_ticks); }
    int64_t Ticks() const { return _ticks; }
    Kind GetKind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // "yyyy-MM-dd HH:mm:ss"
    std::string ToString() const;

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.Raw() == b.Raw(); }

private:
    void Civil(int& year, int& month, int& day) const;
    int64_t _ticks = 0;
    Kind _kind = Kind::Unspecified;
};

}  // namespace engine
