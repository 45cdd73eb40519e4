#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnalyticsEvent {
    // UTC, ISO 8601 with milliseconds: "2026-12-28T10:24:47.123Z".
    std::string time;
    std::string name;
    std::optional<float> value;
};

// The game's analytics. This machine's stand-in sends nothing anywhere: each event is kept in memory
// and appended as one JSON object per line, {"time": ..., "name": ..., "value": ...}, to FILE_NAME in
// the persistent data folder, which is read on every event (a new folder gets its own file). A write
// that fails is logged once per runtime and never stops the game; the events are still kept. Main
// thread only.
class Analytics {
public:
    static constexpr std::string_view FILE_NAME = "Analytics.jsonl";

    // A design event with a value; a value that is not finite is written as null.
    static void DesignEvent(std::string_view name, float value);
    // A standard event without a value (the cloud's "login"): the same line without "value".
    static void LogEvent(std::string_view name);
    // This runtime's events, in order.
    static const std::vector<AnalyticsEvent>& Events();
    // Forgets the events in memory; the file keeps its lines.
    static void ClearEvents();
};

}  // namespace engine
