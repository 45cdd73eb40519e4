#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"

namespace engine {

// Loose arguments for listeners that agree on their meaning among themselves.
using EventArgs = std::vector<std::any>;
// What one raise carries: nothing, an int, a text, an object, or an argument list.
using EventPayload = std::variant<std::monostate, int, std::string, Object*, EventArgs>;

// The kinds of payload, in the order of EventPayload's alternatives.
enum class EventPayloadKind { None, Int, Text, Object, Array };

// A named event that features meet at without knowing each other: whoever raises it and whoever
// listens find the same asset by name. Content may declare one ({"$type": "EventChannel"}) at
// "ScriptableEvents/ScriptableEvent_" + name; otherwise the first use makes it in memory, so there is
// one channel per name for the run either way.
//
// A declared channel may name what it carries ("payload": "None", "Int", "Text", "Object" or "Array");
// a raise with anything else is refused with a warning naming the channel, so a wrongly wired raiser
// shows up at once instead of as a listener reading the wrong alternative.
class EventChannel final : public DataAsset {
    CAMPER_FIELDS(EventChannel, DataAsset, payload)

public:
    static constexpr std::string_view RESOURCE_PREFIX = "ScriptableEvents/ScriptableEvent_";

    // Null only when the resource at that path is of another type (logged). Throws
    // std::invalid_argument for an empty name.
    static EventChannel* Get(std::string_view name);
    // For a part's field that the scene may leave empty: fills it with the channel of that name and
    // returns what it holds, so every part that leaves it empty shares the one channel.
    static EventChannel* Get(Ref<EventChannel>& field, std::string_view name);
    static std::string PathOf(std::string_view name);

    // Listeners run synchronously in subscription order; they may subscribe or unsubscribe anyone
    // meanwhile.
    void Raise() { Send(EventPayload{}); }
    void Raise(int value) { Send(EventPayload{value}); }
    void Raise(std::string value) { Send(EventPayload{std::move(value)}); }
    void Raise(Object* value) { Send(EventPayload{value}); }
    void Raise(EventArgs args) { Send(EventPayload{std::move(args)}); }

    // What the channel carries; nullopt when it accepts any payload (an undeclared or unnamed kind).
    std::optional<EventPayloadKind> PayloadKind() const;
    static const char* PayloadKindName(EventPayloadKind kind);

    Event<const EventPayload&> Raised;

private:
    void Send(const EventPayload& value);

    // Designer field: the payload kind's name; empty accepts any.
    std::string payload;
    // Parsed on first use: -1 not yet, else 0 any or 1 + the kind.
    mutable int _kind = -1;
};

}  // namespace engine
