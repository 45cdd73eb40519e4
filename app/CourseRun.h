#pragma once

#include "app/Sample/SampleReport.h"

class FPSPlayer;
namespace engine {
class InputScript;
class Runtime;
}  // namespace engine

// The name of the movement course scene, where the headless run plays the player.
inline constexpr const char* COURSE_SCENE = "Course";

// Places the player from its template at the foot of the course's steps, in the active scene; null (and
// told to the report) when the template is missing or is no player.
FPSPlayer* PlaceCoursePlayer(SampleReport& report);

// Loads the course, places the player from its template and plays it through `script`, or without one
// through the shipped course script (walk, climb the steps and drop off the ledge, run, slide, crouch,
// look around, jump), reporting every movement state it enters and where it ends. `maxFrames` below 0
// plays the whole script. Returns false when the course, the player or the script cannot be made.
bool PlayCourse(engine::Runtime& runtime, SampleReport& report, int maxFrames,
                const engine::InputScript* script = nullptr);
