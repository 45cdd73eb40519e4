/*
 * Carries the player's screen settings to the display. Reset fills the options from the display's
 * current state but pushes nothing; Apply first mends values that cannot be used and then hands
 * them over. When defaults are loaded the two run in turn, with a save between them.
 */
#include "foundation/Options/GraphicsOptions.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Content/StartupHooks.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"

CAMPER_REGISTER_TYPE(GraphicsOptions)

CAMPER_STARTUP_HOOK(GraphicsOptionsInit) {
    GraphicsOptions::CreateInstance();
}

namespace Quintarel {

void GraphicsOptions::Reset() {
    const engine::Resolution current = engine::DisplaySettings::CurrentResolution();
    _resolution.SetValue({current.width, current.height});
    _quality.SetValue(engine::DisplaySettings::QualityLevel());
    _vSyncMode.SetValue(engine::DisplaySettings::VSyncCount());
    _frameRateCap.SetValue(engine::DisplaySettings::TargetFrameRate());
    _fullscreenMode.SetValue(engine::FullScreenMode::ExclusiveFullScreen);
    _fieldOfView.SetValue(DEFAULT_FIELD_OF_VIEW);
}

void GraphicsOptions::OnDefaultLoaded() {
    Reset();
    SaveToFile();
    Apply();
}

void GraphicsOptions::Apply() {
    {
        // Mending what a file or an old version left is no edit of the player's.
        QuietEdits quiet(*this);
        const float fov = _fieldOfView.Value();
        // Not-a-number has to be caught here, as clamping would let it through. So -5 and infinity
        // become 80, while 30 becomes 50 and 120 becomes 100.
        if (!std::isfinite(fov) || fov <= 0.0f) {
            engine::Log::Warning(
                fmt::format("The field of view {} is no angle; {} stands in.", fov, DEFAULT_FIELD_OF_VIEW),
                this);
            _fieldOfView.SetValue(DEFAULT_FIELD_OF_VIEW);
        } else {
            _fieldOfView.SetValue(std::clamp(fov, MIN_FOV, MAX_FOV));
        }
        // An empty name marks a number outside the enum, which a saved file can hold.
        if (engine::FullScreenModeName(_fullscreenMode.Value()).empty()) {
            engine::Log::Warning(
                fmt::format("The screen mode {} is none of the four; exclusive full screen stands in.",
                            static_cast<int>(_fullscreenMode.Value().Value())),
                this);
            _fullscreenMode.SetValue(engine::FullScreenMode::ExclusiveFullScreen);
        }
    }
    // The display calls come after the mending, so SetResolution gets a screen mode that exists.
    // The field of view is not sent here.
    engine::DisplaySettings::SetTargetFrameRate(_frameRateCap.Value());
    const glm::ivec2 size = _resolution.Value();
    engine::DisplaySettings::SetResolution(size.x, size.y, _fullscreenMode.Value());
    engine::DisplaySettings::SetVSyncCount(_vSyncMode.Value());
    engine::DisplaySettings::SetQualityLevel(_quality.Value(), true);
}

}  // namespace Quintarel
