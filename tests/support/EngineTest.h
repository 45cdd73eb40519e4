#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace testing_support {

// Collects what fired, in order, as readable lines ("OnEnable(A)"), so a test can compare the
// whole sequence at once.
class EventRecorder {
public:
    template <class... A>
    void Record(std::string_view name, const A&... args) {
        std::string line(name);
        if constexpr (sizeof...(A) > 0) {
            line += "(";
            bool first = true;
            ((line += (first ? "" : ","), line += fmt::format("{}", args), first = false), ...);
            line += ")";
        }
        _lines.push_back(std::move(line));
    }
    const std::vector<std::string>& Lines() const { return _lines; }
    void Clear() { _lines.clear(); }
    size_t Count(std::string_view line) const {
        size_t n = 0;
        for (const auto& l : _lines) n += l == line;
        return n;
    }

private:
    std::vector<std::string> _lines;
};

// A fresh runtime, a private persistent data folder and a captured log for every test.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    EngineTest();
    ~EngineTest() override;
    // Tears the runtime down while the derived fixture's members still exist.
    void TearDown() override { runtime.reset(); }

    void Step(int frames = 1, float frameSeconds = FRAME) { runtime->RunFrames(frames, frameSeconds); }
    void Simulate(float seconds, float frameSeconds = FRAME) { runtime->RunFor(seconds, frameSeconds); }
    const std::filesystem::path& DataDir() const { return _dataDir; }

    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime;

private:
    std::filesystem::path _dataDir;
};

}  // namespace testing_support
