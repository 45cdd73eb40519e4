#pragma once

#include <any>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Core/Event.h"

namespace engine {

// Loose arguments for listeners that agree on their meaning among themselves.
using EventArgs = std::vector<std::any>;
// What one raise carries: nothing, an int, a text, an object, or an argument list.
using EventPayload = std::variant<std::monostate, int, std::string, Object*, EventArgs>;

// A named event that features meet at without knowing each other: whoever raises it and whoever
// listens find the same asset by name. Content may declare one ({"$type": "EventChannel"}) at
// "ScriptableEvents/ScriptableEvent_" + name; otherwise the first use makes it in memory, so there is
// one channel per name for the run either way.
class EventChannel final : public DataAsset {
public:
    static constexpr std::string_view RESOURCE_PREFIX = "ScriptableEvents/ScriptableEvent_";

    // Null only when the resource at that path is of another type (logged). Throws
    // std::invalid_argument for an empty name.
    static EventChannel* Get(std::string_view name);
    static std::string PathOf(std::string_view name);

    // Listeners run synchronously in subscription order; they may subscribe or unsubscribe anyone
    // meanwhile.
    void Raise() { Raised.Raise(EventPayload{}); }
    void Raise(int value) { Raised.Raise(EventPayload{value}); }
    void Raise(std::string value) { Raised.Raise(EventPayload{std::move(value)}); }
    void Raise(Object* value) { Raised.Raise(EventPayload{value}); }
    void Raise(EventArgs args) { Raised.Raise(EventPayload{std::move(args)}); }

    Event<const EventPayload&> Raised;
};

}  // namespace engine
