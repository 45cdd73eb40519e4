/*
 * Forwards every getter to the Instance() of its settings class, so the header gets by with
 * forward declarations and its includers don't pull in those classes.
 */
#include "vehicle/Utilities/Veltrum_GenericComponent.h"

#include "vehicle/Settings/Veltrum_GroundMaterials.h"
#include "vehicle/Settings/Veltrum_Settings.h"

Veltrum_Settings& Veltrum_GenericComponent::VeltrumSettings() const {
    return Veltrum_Settings::Instance();
}

Veltrum_GroundMaterials* Veltrum_GenericComponent::VeltrumGroundMaterials() const {
    return Veltrum_GroundMaterials::Instance();
}

Veltrum_Settings& Veltrum_UIComponent::VeltrumSettings() const {
    return Veltrum_Settings::Instance();
}
