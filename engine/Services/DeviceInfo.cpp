/*
 * Works out processor count, memory and graphics memory by trying several sources in a fixed
 * order. Each getter hands Resolve its field, its variable's name and the machine's own figure,
 * and Resolve returns the first value above 0. Nothing resolved is stored, so a changed setting or
 * variable shows at the next read. The low-memory event shares the same State but plays no part in
 * this.
 */
#include "engine/Services/DeviceInfo.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fmt/format.h>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace engine {
namespace {

constexpr long long MAX_COUNT = 1 << 20;

struct State {
    DeviceValues tests;
    DeviceValues settingOverrides;
    DeviceValues settingFallbacks;
    int driverGraphicsMemory = 0;
    // Each bad variable is told once a run, not on every read.
    bool reported[3] = {false, false, false};
    Event<> lowMemory;
};

State& S() { return Service<State>(); }

// The index which picks the variable's flag in reported, so each variable needs its own, from 0 to
// 2. Unset or empty text gives 0 without a warning.
int FromEnvironment(int which, const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return 0;
    const int value = DeviceInfo::ParseCount(text);
    State& s = S();
    if (value == 0 && !s.reported[which]) {
        s.reported[which] = true;
        Log::Warning(fmt::format("{} is not a count from 1 to {}; the machine's value is used", name, MAX_COUNT));
    }
    return value;
}

// The standard library may return 0 when it cannot tell, which sends Resolve on to the fallback.
int MachineProcessors() { return static_cast<int>(std::thread::hardware_concurrency()); }

int MachineMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, so the byte total fits even where long has 32 bits: 4,194,304
    // pages of 4,096 bytes give 16,384 MB.
    const long long megabytes = static_cast<long long>(pages) * pageSize / (1024 * 1024);
    return static_cast<int>(std::min(megabytes, MAX_COUNT));
}

int Resolve(int which, int DeviceValues::*field, const char* variable, int machine) {
    State& s = S();
    if (s.tests.*field > 0) return s.tests.*field;
    if (const int fromEnvironment = FromEnvironment(which, variable)) return fromEnvironment;
    if (s.settingOverrides.*field > 0) return s.settingOverrides.*field;
    if (machine > 0) return machine;
    // Reached only when nothing before it is above 0: with no driver figure and a fallback of 2048
    // the result is 2048, while a negative fallback becomes 0.
    return std::max(0, s.settingFallbacks.*field);
}

}  // namespace

int DeviceInfo::ParseCount(const char* text) {
    if (!text) return 0;
    long long value = 0;
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, value);
    // The whole text must be the number: "8" gives 8, while "8 cores", " 8", "+8", "-4" and digits
    // too large for long long all give 0.
    if (error != std::errc() || rest != end || value < 1 || value > MAX_COUNT) return 0;
    return static_cast<int>(value);
}

int DeviceInfo::ProcessorCount() {
    return Resolve(0, &DeviceValues::processorCount, "CAMPER_PROCESSOR_COUNT", MachineProcessors());
}

int DeviceInfo::SystemMemorySize() {
    return Resolve(1, &DeviceValues::systemMemorySize, "CAMPER_SYSTEM_MEMORY_MB", MachineMemory());
}

int DeviceInfo::GraphicsMemorySize() {
    return Resolve(2, &DeviceValues::graphicsMemorySize, "CAMPER_GRAPHICS_MEMORY_MB", S().driverGraphicsMemory);
}

// The order here must match the order of the fields in DeviceValues.
DeviceValues DeviceInfo::Current() { return {ProcessorCount(), SystemMemorySize(), GraphicsMemorySize()}; }

void DeviceInfo::SetSettings(const DeviceValues& overrides, const DeviceValues& fallbacks) {
    State& s = S();
    s.settingOverrides = overrides;
    s.settingFallbacks = fallbacks;
}

void DeviceInfo::SetGraphicsMemoryFromDriver(int megabytes) { S().driverGraphicsMemory = std::max(0, megabytes); }

void DeviceInfo::SetTestOverrides(const DeviceValues& values) { S().tests = values; }

Event<>& DeviceInfo::LowMemory() { return S().lowMemory; }

void DeviceInfo::RaiseLowMemory() { S().lowMemory.Raise(); }

}  // namespace engine
