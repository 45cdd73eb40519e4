#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include <fmt/format.h>

#include "engine/Core/Time.h"

// Where the sample scene's parts tell what they did, as plain lines for the headless run.
struct SampleReport {
    std::ostream* out = nullptr;
    uint64_t updates = 0;
    uint64_t fixedUpdates = 0;
    int delayedCalls = 0;
    int loopedCalls = 0;

    static SampleReport& Get() {
        static SampleReport report;
        return report;
    }

    template <class... A>
    void Line(fmt::format_string<A...> format, A&&... args) {
        if (!out) return;
        *out << fmt::format("[frame {:>4} | {:6.2f} s] ", engine::Time::FrameCount(), engine::Time::GameTime())
             << fmt::format(format, std::forward<A>(args)...) << "\n";
    }
};
