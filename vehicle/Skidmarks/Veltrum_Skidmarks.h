#pragma once

#include "vehicle/Utilities/Veltrum_GenericComponent.h"

// One skid mark mesh in the world, kept per ground material. It stands in the scene for the marks to
// come and draws nothing yet.
class Veltrum_Skidmarks final : public Veltrum_GenericComponent {};
