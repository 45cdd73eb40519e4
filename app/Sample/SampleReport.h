#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include <fmt/format.h>

#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"

// Where the sample scene's parts tell what they did, as plain lines for the headless run.
struct SampleReport {
    // Raw: the stream of the run that set it, which outlives the run's runtime.
    std::ostream* out = nullptr;
    uint64_t updates = 0;
    uint64_t fixedUpdates = 0;
    int delayedCalls = 0;
    int loopedCalls = 0;

    // The current runtime's report, so every run counts from zero.
    static SampleReport& Get() { return engine::Service<SampleReport>(); }

    template <class... A>
    void Line(fmt::format_string<A...> format, A&&... args) {
        if (!out) return;
        *out << fmt::format("[frame {:>4} | {:6.2f} s] ", engine::Time::FrameCount(), engine::Time::GameTime())
             << fmt::format(format, std::forward<A>(args)...) << "\n";
    }
};
