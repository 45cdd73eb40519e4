#pragma once

#include "vehicle/Controller/Veltrum_Component.h"

// The car's nitrous bottle. It stands on the car for the boost to come and does nothing yet.
class Veltrum_Nos final : public Veltrum_Component {};
