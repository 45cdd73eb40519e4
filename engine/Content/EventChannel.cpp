/*
 * Keeps one channel per name in the resource cache and guards what it carries. Each Raise overload
 * ends in Send, which compares the value with the declared kind before the listeners run.
 */
#include "engine/Content/EventChannel.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"

CAMPER_DEFINE_FIELDS(engine::EventChannel)

namespace engine {

CAMPER_REGISTER_TYPE(EventChannel)

std::string EventChannel::PathOf(std::string_view name) {
    return std::string(RESOURCE_PREFIX) + std::string(name);
}

EventChannel* EventChannel::Get(std::string_view name) {
    if (name.empty()) throw std::invalid_argument("EventChannel::Get needs a name");
    const std::string path = PathOf(name);
    // The untyped load shows whether anything sits at the path, so a resource of another type
    // gives null here instead of a second object being added.
    if (Resources::LoadObject(path)) return Resources::Load<EventChannel>(path);
    return static_cast<EventChannel*>(Resources::AddManual(path, DataAsset::CreateInstance<EventChannel>()));
}

EventChannel* EventChannel::Get(Ref<EventChannel>& field, std::string_view name) {
    // A channel already set in the field wins; the name is then ignored.
    if (!field) field = Get(name);
    return field.Get();
}

const char* EventChannel::PayloadKindName(EventPayloadKind kind) {
    switch (kind) {
        case EventPayloadKind::None:
            return "None";
        case EventPayloadKind::Int:
            return "Int";
        case EventPayloadKind::Text:
            return "Text";
        case EventPayloadKind::Object:
            return "Object";
        case EventPayloadKind::Array:
            return "Array";
    }
    return "?";
}

std::optional<EventPayloadKind> EventChannel::PayloadKind() const {
    if (_kind < 0) {
        _kind = 0;
        // Stored one higher than the enum value to keep 0 for any: "Text" is kind 2, stored as 3.
        for (int k = 0; k <= static_cast<int>(EventPayloadKind::Array); ++k)
            if (payload == PayloadKindName(static_cast<EventPayloadKind>(k))) _kind = k + 1;
        if (_kind == 0 && !payload.empty())
            Log::Warning(fmt::format("The event '{}' names an unknown payload '{}'; it accepts any.",
                                     ResourcePath(), payload));
    }
    if (_kind == 0) return std::nullopt;
    return static_cast<EventPayloadKind>(_kind - 1);
}

void EventChannel::Send(const EventPayload& value) {
    const std::optional<EventPayloadKind> kind = PayloadKind();
    // Compares the enum value with the variant's index, so both must keep the same order. On an
    // "Int" channel (1), a raise with a text (2) or with nothing (0) is refused.
    if (kind && static_cast<size_t>(*kind) != value.index()) {
        Log::Warning(fmt::format("The event '{}' carries {}; a raise with {} was refused.", ResourcePath(),
                                 PayloadKindName(*kind),
                                 PayloadKindName(static_cast<EventPayloadKind>(value.index()))));
        return;
    }
    Raised.Raise(value);
}

}  // namespace engine
