/*
 * Carries the low-beam switch to the listed lamps on each update, so a lamp switched elsewhere is
 * brought back into line.
 */
#include "vehicle/Lights/Veltrum_Lights.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_Lights)
CAMPER_DEFINE_FIELDS(Veltrum_Lights)

void Veltrum_Lights::OnUpdate() {
    // Empty references are skipped, and a lamp already in the wanted state is not set again.
    for (const engine::Ref<engine::Light>& light : headlights)
        if (engine::Light* lamp = light.Get(); lamp && lamp->Enabled() != lowBeamHeadlights)
            lamp->SetEnabled(lowBeamHeadlights);
}
