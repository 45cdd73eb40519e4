// A behaviour's own field in content files. Defined here, beside the format, so the object model
// below needs nothing of the content layer.
#include "engine/Content/Serialization.h"
#include "engine/Core/Behaviour.h"

namespace engine {

void Behaviour::ReadFields(const nlohmann::json& json, ReadContext& context) {
    bool enabled = _enabled;
    ReadField(json, "enabled", enabled, context);
    SetEnabled(enabled);
}

void Behaviour::WriteFields(nlohmann::json& json, WriteContext& context) const {
    WriteField(json, "enabled", _enabled, context);
}

}  // namespace engine
