/*
 * Keeps the list behind AllEnabled: a light joins it when enabled and leaves when disabled or
 * destroyed.
 */
#include "engine/Rendering/Light.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/EnabledList.h"

namespace engine {

CAMPER_REGISTER_TYPE(Light)

namespace {
using EnabledLights = EnabledList<Light>;
}  // namespace

// The list holds raw pointers, so a destroyed light left in it would dangle.
Light::~Light() { EnabledLights::Remove(*this); }

const std::vector<Light*>& Light::AllEnabled() { return EnabledLights::All(); }

void Light::OnEnable() { EnabledLights::Add(*this); }

void Light::OnDisable() { EnabledLights::Remove(*this); }

LightShadows Light::Shadows() const {
    // A stored 7, say, falls to the default.
    switch (_shadows) {
        case LightShadows::Hard:
        case LightShadows::Soft:
            return _shadows;
        default:
            return LightShadows::None;
    }
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::Light)
