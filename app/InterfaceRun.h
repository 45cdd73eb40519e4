#pragma once

#include <string>

#include "app/Sample/SampleReport.h"

namespace engine {
class Runtime;
}  // namespace engine

// The sample interface scene: a button, toggle, slider, dropdown, input field and scrolled grid over the
// player's interface with its timed-action overlay.
inline constexpr const char* INTERFACE_SCENE = "Interface";

// The pointer script that plays the sample in the open interface scene, at wherever its button is on
// this screen: click the button and let the action run out, click it again and stop it with Escape, then
// watch the panel fade. Empty (told to the report) when the scene lacks the button.
std::string InterfaceScript(engine::Runtime& runtime, SampleReport& report);

// Loads the interface scene and plays InterfaceScript, reporting the overlay's alpha and fill over the
// frames, how each action ended and the faded panel's alpha. Returns false when the scene lacks what the
// act needs or the actions did not end as scripted.
bool PlayInterface(engine::Runtime& runtime, SampleReport& report);
