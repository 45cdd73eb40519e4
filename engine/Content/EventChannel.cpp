#include "engine/Content/EventChannel.h"

#include <stdexcept>

#include "engine/Content/Resources.h"

namespace engine {

CAMPER_REGISTER_TYPE(EventChannel)

std::string EventChannel::PathOf(std::string_view name) {
    return std::string(RESOURCE_PREFIX) + std::string(name);
}

EventChannel* EventChannel::Get(std::string_view name) {
    if (name.empty()) throw std::invalid_argument("EventChannel::Get needs a name");
    const std::string path = PathOf(name);
    if (Resources::LoadObject(path)) return Resources::Load<EventChannel>(path);
    return static_cast<EventChannel*>(Resources::AddManual(path, DataAsset::CreateInstance<EventChannel>()));
}

}  // namespace engine
