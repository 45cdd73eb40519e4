#pragma once

#include "engine/Core/Behaviour.h"

class Veltrum_Settings;
class Veltrum_GroundMaterials;

// The base of the standalone scene parts around the cars (stations, triggers, telemetry, waypoints):
// the controller's settings and ground materials, loaded on first use.
class Veltrum_GenericComponent : public engine::Behaviour {
public:
    Veltrum_Settings& VeltrumSettings() const;
    // None when the content has no ground materials.
    Veltrum_GroundMaterials* VeltrumGroundMaterials() const;
};

// The base of the cars' widgets and touch pedals: the controller's settings, loaded on first use.
class Veltrum_UIComponent : public engine::Behaviour {
public:
    Veltrum_Settings& VeltrumSettings() const;
};
