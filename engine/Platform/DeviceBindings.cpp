/*
 * Supplies the device bindings from content or, failing that, a default-constructed set, and turns
 * a binding's key name into a key.
 */
#include "engine/Platform/DeviceBindings.h"

#include <memory>

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Input/TouchControls.h"

namespace engine {

CAMPER_REGISTER_TYPE(DeviceBindings)

const DeviceBindings& DeviceBindings::Default() {
    if (const auto* shipped = Resources::Load<DeviceBindings>(RESOURCE_PATH)) return *shipped;
    // Static, so the reference handed out stays valid after the call.
    static const DeviceBindings fallback;
    return fallback;
}

std::optional<Key> DeviceBindings::KeyNamed(std::string_view name) {
    if (std::optional<Key> key = TouchControls::KeyFor(name)) return key;
    return KeyFromName(name);
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::DeviceBindings)
