#pragma once

#include "app/Sample/SampleReport.h"

namespace engine {
class Runtime;
}  // namespace engine

// The sample interface scene: its button, toggle, slider, dropdown, input field and scrolled grid over
// the player's interface with the timed-action overlay.
inline constexpr const char* INTERFACE_SCENE = "Interface";

// Loads the interface scene and plays it by scripted pointer input: clicks the sample button and reports
// the overlay's fade and fill over the frames until the action completes, starts it again and stops it
// with Escape, then fades the sample panel's canvas group by a tween. Returns false when the scene lacks
// what the act needs.
bool PlayInterface(engine::Runtime& runtime, SampleReport& report);
