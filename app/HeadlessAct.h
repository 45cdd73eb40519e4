#pragma once

#include <string>

#include "app/Sample/SampleReport.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Core/Runtime.h"

// What every act of the headless run shares.

// Each act plays at a steady 60 frames a second of game time.
inline constexpr float HEADLESS_FRAME_TIME = 1.0f / 60.0f;

// Makes `scene` the open scene for one act of the run, loading it unless it already is; tells the
// report (under `act`) when it cannot.
inline bool OpenSceneForAct(engine::Runtime& runtime, SampleReport& report, const char* act, const char* scene) {
    const engine::Scene* open = runtime.ActiveScene();
    if ((open && open->Name() == scene) || engine::SceneLoader::Load(scene)) return true;
    report.Line("{}: the scene '{}' could not be loaded", act, scene);
    return false;
}

// The catalogue's scene names, for the message about a scene that is not there.
inline std::string KnownScenes() {
    std::string names;
    for (const engine::SceneEntry& e : engine::SceneCatalogue::Entries()) names += (names.empty() ? "" : ", ") + e.name;
    return names.empty() ? "none" : names;
}
