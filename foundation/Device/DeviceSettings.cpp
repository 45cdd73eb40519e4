#include "foundation/Device/DeviceSettings.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Services/DeviceInfo.h"
#include "foundation/GameData/GameDataLoader.h"

CAMPER_REGISTER_TYPE(DeviceSettings)

DeviceSettings* DeviceSettings::Instance() {
    return GameDataLoader::Load<DeviceSettings>(RESOURCE_PATH, "DeviceSettings");
}

void DeviceSettings::Apply() const {
    // A file may say anything; a negative or absurd count must not decide the device's class.
    const auto keep = [](int32_t v) { return std::clamp(v, 0, 1 << 20); };
    engine::DeviceInfo::SetSettings(
        {keep(processorCountOverride), keep(systemMemoryOverride), keep(graphicsMemoryOverride)},
        {keep(processorCountFallback), keep(systemMemoryFallback), keep(graphicsMemoryFallback)});
}

CAMPER_DEFINE_FIELDS(DeviceSettings)
