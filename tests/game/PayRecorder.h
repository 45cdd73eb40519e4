#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/Content/EventChannel.h"
#include "game/Events/NamedEvents.h"

// Listens to the four pay events and writes down each raise as "OnSCGiven(5)", in order.
class PayRecorder {
public:
    PayRecorder() {
        for (std::string_view name : {NamedEvents::OnSCGiven, NamedEvents::OnHCGiven, NamedEvents::OnEXPGiven,
                                      NamedEvents::OnVehicleGiven})
            engine::EventChannel::Get(name)->Raised.Add([this, name](const engine::EventPayload& payload) {
                lines.push_back(fmt::format("{}({})", name, std::get<int>(payload)));
            });
    }
    std::vector<std::string> lines;
};
