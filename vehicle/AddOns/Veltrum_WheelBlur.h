#pragma once

#include "vehicle/Controller/Veltrum_Component.h"

// The blurred wheels shown at speed. It stands on the car for the look to come and does nothing yet.
class Veltrum_WheelBlur final : public Veltrum_Component {};
