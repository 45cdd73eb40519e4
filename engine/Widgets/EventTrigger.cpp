/*
 * Raises the designer calls whose entries match an event, and reads, writes and copies the entry
 * list for content. Reading checks each entry's number and builds a fresh list that replaces the
 * old one only at the end, so a read that throws leaves the old list as it was.
 */
#include "engine/Widgets/EventTrigger.h"

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_DEFINE_FIELDS(EventTrigger)
CAMPER_REGISTER_TYPE(EventTrigger)

namespace {
// Cancel has the highest number, 16; a type added after it must take its place here, or Read
// leaves its entries out.
constexpr int LAST_TYPE = static_cast<int>(EventTriggerType::Cancel);
}  // namespace

void EventTrigger::Raise(EventTriggerType type) {
    // A callback may change the list (or destroy this trigger's object): walk by index over copies.
    for (size_t i = 0; i < _triggers.size(); ++i) {
        if (_triggers[i].eventID != type) continue;
        const DesignerEvent callback = _triggers[i].callback;
        callback.Invoke();
    }
}

void Serializer<std::vector<EventTriggerEntry>>::Read(const nlohmann::json& j, std::vector<EventTriggerEntry>& entries,
                                                      ReadContext& c) {
    if (!j.is_array()) throw std::invalid_argument("expected a list");
    std::vector<EventTriggerEntry> read;
    for (const nlohmann::json& element : j) {
        const auto id = element.is_object() ? element.find("eventID") : element.end();
        // A non-object, a missing id and an id out of range, such as 17, all end up as no type.
        const std::optional<int64_t> type = id != element.end() ? JsonWhole(*id, 0, LAST_TYPE) : std::nullopt;
        if (!type) {
            c.Problem(fmt::format("an event trigger entry needs an \"eventID\" from 0 to {}; it is left out", LAST_TYPE));
            continue;
        }
        EventTriggerEntry& entry = read.emplace_back();
        entry.eventID = static_cast<EventTriggerType>(*type);
        ReadField(element, "callback", entry.callback, c);
    }
    entries = std::move(read);
}

nlohmann::json Serializer<std::vector<EventTriggerEntry>>::Write(const std::vector<EventTriggerEntry>& entries,
                                                                 WriteContext& c) {
    nlohmann::json j = nlohmann::json::array();
    for (const EventTriggerEntry& entry : entries)
        j.push_back({{"eventID", static_cast<int>(entry.eventID)},
                     {"callback", Serializer<DesignerEvent>::Write(entry.callback, c)}});
    return j;
}

void Serializer<std::vector<EventTriggerEntry>>::Copy(std::vector<EventTriggerEntry>& to,
                                                      const std::vector<EventTriggerEntry>& from, CopyContext& c) {
    // Entries already in the target are overwritten in place, and surplus ones are dropped.
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) {
        to[i].eventID = from[i].eventID;
        Serializer<DesignerEvent>::Copy(to[i].callback, from[i].callback, c);
    }
}

}  // namespace engine
