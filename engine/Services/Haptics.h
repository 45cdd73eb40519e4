#pragma once

#include <vector>

namespace engine {

enum class HapticPreset { LightImpact, MediumImpact, Success };

// The device's vibration. This machine has none: what plays is recorded, for tests and the headless
// report. Belongs to the current runtime. Main thread only.
class Haptics {
public:
    // On until the player's option turns it off.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // Recorded only while enabled.
    static void Play(HapticPreset preset);
    static const std::vector<HapticPreset>& Played();
    static const char* PresetName(HapticPreset preset);
};

}  // namespace engine
