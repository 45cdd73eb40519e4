/*
 * Holds one public switch and a list of lamp references; code sets the switch and the component's
 * update passes it on.
 */
#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Rendering/Light.h"
#include "vehicle/Controller/Veltrum_Component.h"

// The car's lamps: the headlights follow lowBeamHeadlights every frame.
class Veltrum_Lights final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_Lights, Veltrum_Component, lowBeamHeadlights, headlights)

public:
    // Starts off, so listed lamps that are lit go out on the first update unless this is set.
    bool lowBeamHeadlights = false;
    std::vector<engine::Ref<engine::Light>> headlights;

protected:
    void OnUpdate() override;
};
