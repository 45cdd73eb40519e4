#pragma once

#include "vehicle/Controller/Veltrum_Component.h"

// The waypoint driver of a car the game drives itself. It stands on the car for the driving to come and does
// nothing yet.
class Veltrum_AI final : public Veltrum_Component {};
