/*
 * Keeps one answer about the device in a runtime service, which Detect fills once and both
 * argument-free queries read.
 */
#include "foundation/Device/LowSpecDetector.h"

#include "engine/Core/Runtime.h"
#include "foundation/Device/DeviceSettings.h"

namespace {

struct Answer {
    bool isLowSpec = false;
    bool isInitialized = false;
};

}  // namespace

bool LowSpecDetector::IsLowSpec(const engine::DeviceValues& device) {
    // One shortfall is enough: 8 cores, 3999 MB and 2048 MB of graphics memory is low-spec, while
    // exactly 5, 4000 and 800 is not.
    return device.processorCount < MIN_PROCESSOR_COUNT || device.systemMemorySize < MIN_SYSTEM_MEMORY ||
           device.graphicsMemorySize < MIN_GRAPHICS_MEMORY;
}

void LowSpecDetector::Detect() {
    Answer& answer = engine::Service<Answer>();
    if (answer.isInitialized) return;
    // Must precede Current(): the answer is not computed again, so values applied later would not
    // count.
    if (const DeviceSettings* settings = DeviceSettings::Instance()) settings->Apply();
    answer.isLowSpec = IsLowSpec(engine::DeviceInfo::Current());
    answer.isInitialized = true;
}

bool LowSpecDetector::IsLowSpec() {
    Detect();
    return engine::Service<Answer>().isLowSpec;
}

bool LowSpecDetector::IsInitialized() {
    const Answer* answer = engine::FindService<Answer>();
    return answer && answer->isInitialized;
}
