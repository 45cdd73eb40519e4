#pragma once

#include <string_view>

#include "foundation/Options/AudioOptions.h"
#include "foundation/Options/IMixerParameters.h"

// Sends the five volumes of the audio options to the mixer's exposed parameters, in decibels.
class MixerVolumes {
public:
    static constexpr std::string_view MASTER_VOLUME_KEY = "MasterVolume";
    static constexpr std::string_view EFFECTS_VOLUME_KEY = "EffectsVolume";
    static constexpr std::string_view AMBIENCE_VOLUME_KEY = "AmbienceVolume";
    static constexpr std::string_view MUSIC_VOLUME_KEY = "MusicVolume";
    static constexpr std::string_view UI_VOLUME_KEY = "UIVolume";

    // 20 times the natural logarithm of the volume clamped to 0.001 to 1: 1 gives 0, 0.5 gives -13.86, 0.001
    // and below give -138.16. The natural logarithm is the game's own loudness curve, not a slip for base 10.
    static float GetDBForVolume(float volume);

    // Sets the five parameters from the options now and on every change, until Unbind or the next Bind.
    // The options and the mixer must outlive the binding; options destroyed meanwhile are noticed.
    static void Bind(AudioOptions& options, IMixerParameters& mixer);
    static void Unbind();
};
