#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"

// How the game reads the device's class. A value above 0 in the first three replaces what the machine
// reports; the last three stand in for what the machine cannot tell (graphics memory without a window).
class DeviceSettings final : public engine::DataAsset {
    CAMPER_FIELDS(DeviceSettings, engine::DataAsset, processorCountOverride, systemMemoryOverride,
                  graphicsMemoryOverride, processorCountFallback, systemMemoryFallback, graphicsMemoryFallback)

public:
    static constexpr std::string_view RESOURCE_PATH = "SOs/Settings/DeviceSettings";

    // Loaded on first use and kept; null (reported once) when missing.
    static DeviceSettings* Instance();
    // Hands the values to the device information, each kept to 0 to 1,048,576.
    void Apply() const;

    // Cores; 0 reads the machine.
    int32_t processorCountOverride = 0;
    // MB; 0 reads the machine.
    int32_t systemMemoryOverride = 0;
    // MB; 0 asks the driver.
    int32_t graphicsMemoryOverride = 0;
    // Cores when the machine cannot tell; 4, a phone's little cluster.
    int32_t processorCountFallback = 4;
    // MB when the machine cannot tell; 4000, the low-spec line, so an unknown machine is not low-spec by it.
    int32_t systemMemoryFallback = 4000;
    // MB when no driver tells it (headless runs); 1024, above the low-spec line.
    int32_t graphicsMemoryFallback = 1024;
};
