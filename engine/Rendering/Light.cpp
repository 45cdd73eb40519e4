#include "engine/Rendering/Light.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(Light)

namespace {
std::vector<Light*>& EnabledLights() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

Light::~Light() { std::erase(EnabledLights(), this); }

const std::vector<Light*>& Light::AllEnabled() { return EnabledLights(); }

void Light::OnEnable() { EnabledLights().push_back(this); }

void Light::OnDisable() { std::erase(EnabledLights(), this); }

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::Light)
