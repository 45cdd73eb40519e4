#pragma once

#include "vehicle/Controller/Veltrum_Component.h"

// The car's customizer: the paint, wheels and upgrades the player chose. It stands on the car for
// the customization to come and does nothing yet.
class Veltrum_Customizer final : public Veltrum_Component {};
