#pragma once

#include <glm/glm.hpp>

#include "engine/Rendering/DisplaySettings.h"
#include "foundation/Definitions/EquatableEnum.h"
#include "foundation/Options/UserOptions.h"

namespace Quintarel {

// The screen and the picture. Applying pushes them to the display settings; the camera follows the field
// of view through its change event. The first run records the device's own settings and saves them.
class GraphicsOptions final : public UserOptions<GraphicsOptions> {
    CAMPER_OPTIONS(GraphicsOptions, _resolution, _frameRateCap, _quality, _fullscreenMode, _vSyncMode,
                   _fieldOfView)

public:
    // Limits of the settings screen.
    static constexpr int MAX_FRAMERATE = 360;
    static constexpr float MIN_FOV = 50.0f;
    static constexpr float MAX_FOV = 100.0f;
    // What Reset gives, and what stands in for a field of view that is no angle.
    static constexpr float DEFAULT_FIELD_OF_VIEW = 80.0f;

    Option<glm::ivec2>& Resolution() { return _resolution; }
    Option<int32_t>& FrameRateCap() { return _frameRateCap; }
    Option<int32_t>& Quality() { return _quality; }
    Option<EquatableEnum<engine::FullScreenMode>>& FullscreenMode() { return _fullscreenMode; }
    Option<int32_t>& VSyncMode() { return _vSyncMode; }
    Option<float>& FieldOfView() { return _fieldOfView; }

    // The display's current resolution, quality level, v-sync and frame rate, exclusive full screen and a
    // field of view of 80. These are edits like any other.
    void Reset();
    // A field of view of 0 or less (or no number) becomes 80 and one outside 50 to 100 is clamped, a screen
    // mode that is none of the four becomes exclusive full screen; then frame-rate cap, resolution and mode
    // (0 by 0 is the display's own resolution), v-sync and quality level go to the display settings.
    void Apply() override;

protected:
    void OnDefaultLoaded() override;

private:
    // Width and height in pixels; 0 by 0 stands for the display's own resolution until the first run
    // records it.
    Option<glm::ivec2> _resolution{glm::ivec2(0, 0)};
    // Frames per second at most; 0 or less is no cap, which the first run replaces with the device's own.
    Option<int32_t> _frameRateCap{0};
    // Index into the display's quality levels; the first run takes the device's current one.
    Option<int32_t> _quality{0};
    // 0 exclusive full screen, 1 full-screen window, 2 maximised window, 3 windowed; a phone has only the
    // first.
    Option<EquatableEnum<engine::FullScreenMode>> _fullscreenMode{
        engine::FullScreenMode::ExclusiveFullScreen};
    // Display refreshes per frame, 0 off or 1 on; the first run takes the device's current one.
    Option<int32_t> _vSyncMode{0};
    // Degrees, 50 to 100 on the settings screen; 0 until the shipped defaults or Reset give 80.
    Option<float> _fieldOfView{0.0f};
};

}  // namespace Quintarel

// Callers name the set as the game does; its namespace is part of its file's name.
using Quintarel::GraphicsOptions;
