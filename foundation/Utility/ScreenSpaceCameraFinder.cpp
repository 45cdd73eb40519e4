/*
 * Settles on a canvas at start, then a routine without an end keeps handing it the main camera.
 */
#include "foundation/Utility/ScreenSpaceCameraFinder.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Rendering/Camera.h"

CAMPER_REGISTER_TYPE(ScreenSpaceCameraFinder)

void ScreenSpaceCameraFinder::OnStart() {
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    StartRoutine(Search());
}

engine::Routine ScreenSpaceCameraFinder::Search() {
    for (;;) {
        // The canvas is resolved anew each round, so an empty reference skips the round and the
        // loop goes on.
        if (engine::Canvas* target = canvas.Get()) target->SetWorldCamera(engine::Camera::Main());
        co_await engine::Seconds(SEARCH_INTERVAL);
    }
}

CAMPER_DEFINE_FIELDS(ScreenSpaceCameraFinder)
