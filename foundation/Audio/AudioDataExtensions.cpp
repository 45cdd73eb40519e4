/*
 * Turns each kind of audio data into calls on an IAudioPlayer at a given body point. Values that
 * are drawn at random are read once per play, so the clip and volume handed over belong to one
 * draw. A `volume` argument multiplies the data's own volume, and kinds without a pitch play at 1.
 * The list overloads start every element in one go and leave the timing to the delays.
 */
#include "foundation/Audio/AudioDataExtensions.h"

#include <stdexcept>

namespace {

float CheckSpeed(float speed) {
    // Negated so that NaN is refused too. The speed divides the delays, so zero cannot be used and
    // a negative one would turn them negative.
    if (!(speed > 0.0f))
        throw std::invalid_argument("AudioDataExtensions::PlayDelayed: the speed must be above 0");
    return speed;
}

}  // namespace

void AudioDataExtensions::Play(IAudioPlayer& audioPlayer, const SimpleAudioData& data, BodyPoint point) {
    audioPlayer.Play(data.Clip.Get(), point, data.Volume, 1.0f);
}

void AudioDataExtensions::Play(IAudioPlayer& audioPlayer, const SimpleAudioData& data, float volume,
                               BodyPoint point) {
    audioPlayer.Play(data.Clip.Get(), point, data.Volume * volume, 1.0f);
}

void AudioDataExtensions::Play(IAudioPlayer& audioPlayer, const AudioData& data, BodyPoint point) {
    // Drawn in its own statement because C++ leaves the order of evaluating arguments open; this
    // keeps the clip's draw ahead of the volume's.
    engine::AudioClip* clip = data.Clip();
    audioPlayer.Play(clip, point, data.Volume(), 1.0f);
}

void AudioDataExtensions::Play(IAudioPlayer& audioPlayer, const AudioData& data, float volume,
                               BodyPoint point) {
    engine::AudioClip* clip = data.Clip();
    // The factor applies after the jitter and scales it too: 0.8 with a jitter of 0.1 at a factor
    // of 0.5 plays between 0.35 and 0.45.
    audioPlayer.Play(clip, point, data.Volume() * volume, 1.0f);
}

void AudioDataExtensions::Play(IAudioPlayer& audioPlayer, const AdvancedAudioData& data, BodyPoint point) {
    engine::AudioClip* clip = data.Clip();
    // Volume is drawn before the call for the same reason, which leaves pitch as the last draw.
    const float v = data.Volume();
    audioPlayer.Play(clip, point, v, data.Pitch());
}

void AudioDataExtensions::Play(IAudioPlayer& audioPlayer, const AdvancedAudioData& data, float volume,
                               BodyPoint point) {
    engine::AudioClip* clip = data.Clip();
    const float v = data.Volume() * volume;
    audioPlayer.Play(clip, point, v, data.Pitch());
}

void AudioDataExtensions::PlayDelayed(IAudioPlayer& audioPlayer, const DelayedSimpleAudioData& data,
                                      BodyPoint point) {
    audioPlayer.PlayDelayed(data.Clip.Get(), point, data.Delay, data.Volume, 1.0f);
}

void AudioDataExtensions::PlayDelayed(IAudioPlayer& audioPlayer, const DelayedSimpleAudioData& data,
                                      float volume, BodyPoint point) {
    audioPlayer.PlayDelayed(data.Clip.Get(), point, data.Delay, data.Volume * volume, 1.0f);
}

void AudioDataExtensions::PlayDelayed(IAudioPlayer& audioPlayer,
                                      const std::vector<DelayedSimpleAudioData>& data, float speed,
                                      BodyPoint point) {
    // Checked before the loop, so a bad speed throws before any sound is queued, even for an empty
    // list.
    CheckSpeed(speed);
    // Speed shortens or stretches the delays only: 0.4 and 1.0 at speed 2 become 0.2 and 0.5, with
    // the pitch still 1.
    for (const DelayedSimpleAudioData& element : data)
        audioPlayer.PlayDelayed(element.Clip.Get(), point, element.Delay / speed, element.Volume, 1.0f);
}

void AudioDataExtensions::PlayDelayed(IAudioPlayer& audioPlayer, const DelayedAudioData& data,
                                      BodyPoint point) {
    engine::AudioClip* clip = data.Clip();
    audioPlayer.PlayDelayed(clip, point, data.Delay(), data.Volume(), 1.0f);
}

void AudioDataExtensions::PlayDelayed(IAudioPlayer& audioPlayer, const DelayedAudioData& data, float volume,
                                      BodyPoint point) {
    engine::AudioClip* clip = data.Clip();
    audioPlayer.PlayDelayed(clip, point, data.Delay(), data.Volume() * volume, 1.0f);
}

void AudioDataExtensions::PlayDelayed(IAudioPlayer& audioPlayer, const std::vector<DelayedAudioData>& data,
                                      float speed, BodyPoint point) {
    CheckSpeed(speed);
    // Each element draws its own clip and volume.
    for (const DelayedAudioData& element : data) {
        engine::AudioClip* clip = element.Clip();
        audioPlayer.PlayDelayed(clip, point, element.Delay() / speed, element.Volume(), 1.0f);
    }
}

void AudioDataExtensions::PlaySafe(IAudioPlayer& audioPlayer, AudioDataSO* data, BodyPoint point) {
    // A null or unplayable asset is skipped silently here, before anything is drawn; the overloads
    // above pass even a null clip on to the player.
    if (!data || !data->IsPlayable()) return;
    engine::AudioClip* clip = data->Clip();
    const float volume = data->Volume();
    audioPlayer.Play(clip, point, volume, data->Pitch());
}
