/*
 * Keeps a list of the haptic presets asked for while haptics are enabled, without driving any
 * hardware.
 */
#include "engine/Services/Haptics.h"

#include "engine/Core/Runtime.h"

namespace engine {
namespace {

struct State {
    bool enabled = true;
    std::vector<HapticPreset> played;
};

State& S() {
    return Service<State>();
}

}  // namespace

void Haptics::SetEnabled(bool enabled) {
    S().enabled = enabled;
}
bool Haptics::IsEnabled() {
    return S().enabled;
}

// A preset played while disabled is dropped, not held back, so enabling later does not bring it
// into Played.
void Haptics::Play(HapticPreset preset) {
    if (S().enabled) S().played.push_back(preset);
}

const std::vector<HapticPreset>& Haptics::Played() {
    return S().played;
}

const char* Haptics::PresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::Success:
            return "Success";
    }
    return "Unknown";
}

}  // namespace engine
