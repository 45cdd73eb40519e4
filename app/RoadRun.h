#pragma once

#include "app/Sample/SampleReport.h"

namespace engine {
class Runtime;
}

// The driving course: a kilometre of straight road, a slope, a kerb, a teleporter and a lift.
inline constexpr const char* ROAD_SCENE = "Road";

// Loads the driving course and drives its van: pulls away and changes lanes, runs the straight to the
// teleporter that brings it back, runs a nearly empty tank dry, and ends the play period. Reports the
// speed, gear, engine speed, distance and fuel as it goes, every experience award, the out-of-fuel
// event and the period's summary with the economy's sums. Returns false when the scene lacks a part
// of it.
bool PlayRoad(engine::Runtime& runtime, SampleReport& report);
