#pragma once

#include "foundation/Options/UserOptions.h"

namespace Quintarel {

// The player's volumes, each 0 to 1. Applying does nothing itself: the mixer follows the options' changes
// (see MixerVolumes).
class AudioOptions final : public UserOptions<AudioOptions> {
    CAMPER_OPTIONS(AudioOptions, _masterVolume, _effectsVolume, _ambienceVolume, _musicVolume, _uiVolume)

public:
    Option<float>& MasterVolume() { return _masterVolume; }
    Option<float>& EffectsVolume() { return _effectsVolume; }
    Option<float>& AmbienceVolume() { return _ambienceVolume; }
    Option<float>& MusicVolume() { return _musicVolume; }
    Option<float>& UIVolume() { return _uiVolume; }

private:
    // 0 to 1 over everything; full, the mix as designed, until the player turns it down.
    Option<float> _masterVolume{1.0f};
    // 0 to 1 for the world's sounds: steps, tools, the van; full by default.
    Option<float> _effectsVolume{1.0f};
    // 0 to 1 for wind, birds and other surroundings; full by default.
    Option<float> _ambienceVolume{1.0f};
    // 0 to 1 for the radio and the soundtrack; full by default.
    Option<float> _musicVolume{1.0f};
    // 0 to 1 for interface clicks; full by default.
    Option<float> _uiVolume{1.0f};
};

}  // namespace Quintarel

// Callers name the set as the game does; its namespace is part of its file's name.
using Quintarel::AudioOptions;
