#pragma once

#include <vector>

#include "foundation/Audio/AdvancedAudioData.h"
#include "foundation/Audio/AudioData.h"
#include "foundation/Audio/AudioDataSO.h"
#include "foundation/Audio/DelayedAudioData.h"
#include "foundation/Audio/DelayedSimpleAudioData.h"
#include "foundation/Audio/IAudioPlayer.h"
#include "foundation/Audio/SimpleAudioData.h"
#include "foundation/Utilities/BodyPoint.h"

// How features play their audio descriptions through a character's audio player, at a body point (the
// hands unless told otherwise). A `volume` argument scales the description's own. Nothing here checks
// IsPlayable: callers do where it matters. Random draws go clip, then volume, then pitch.
class AudioDataExtensions {
public:
    static void Play(IAudioPlayer& audioPlayer, const SimpleAudioData& data,
                     BodyPoint point = BodyPoint::Hands);
    static void Play(IAudioPlayer& audioPlayer, const SimpleAudioData& data, float volume,
                     BodyPoint point = BodyPoint::Hands);
    static void Play(IAudioPlayer& audioPlayer, const AudioData& data, BodyPoint point = BodyPoint::Hands);
    static void Play(IAudioPlayer& audioPlayer, const AudioData& data, float volume,
                     BodyPoint point = BodyPoint::Hands);
    static void Play(IAudioPlayer& audioPlayer, const AdvancedAudioData& data,
                     BodyPoint point = BodyPoint::Hands);
    static void Play(IAudioPlayer& audioPlayer, const AdvancedAudioData& data, float volume,
                     BodyPoint point = BodyPoint::Hands);

    static void PlayDelayed(IAudioPlayer& audioPlayer, const DelayedSimpleAudioData& data,
                            BodyPoint point = BodyPoint::Hands);
    static void PlayDelayed(IAudioPlayer& audioPlayer, const DelayedSimpleAudioData& data, float volume,
                            BodyPoint point = BodyPoint::Hands);
    // Each element in order, its delay divided by `speed` (an animation played faster brings its sounds
    // forward). Throws std::invalid_argument for a speed that is not above 0.
    static void PlayDelayed(IAudioPlayer& audioPlayer, const std::vector<DelayedSimpleAudioData>& data,
                            float speed = 1.0f, BodyPoint point = BodyPoint::Hands);
    static void PlayDelayed(IAudioPlayer& audioPlayer, const DelayedAudioData& data,
                            BodyPoint point = BodyPoint::Hands);
    static void PlayDelayed(IAudioPlayer& audioPlayer, const DelayedAudioData& data, float volume,
                            BodyPoint point = BodyPoint::Hands);
    static void PlayDelayed(IAudioPlayer& audioPlayer, const std::vector<DelayedAudioData>& data,
                            float speed = 1.0f, BodyPoint point = BodyPoint::Hands);

    // Once, unless the asset is missing or still cooling down from its last play.
    static void PlaySafe(IAudioPlayer& audioPlayer, AudioDataSO* data, BodyPoint point = BodyPoint::Hands);
};
