/*
 * Makes a fixed pool of OpenAL sources follow the voices that the base class keeps by counting
 * time. Each Update first lets the base class move the voices on, then silences the channels let
 * go of and returns them to the free list, and last pushes listener, gain, pitch, position and
 * filter to the device. A voice or one-shot holds its channel through a handle, which is the
 * channel index plus one, or 0 for none. The device never drives the voices: a sound that gets no
 * channel still runs its time.
 */
#include "engine/Audio/OpenAL/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioClipData.h"
#include "engine/Audio/AudioListener.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Core/Log.h"

namespace engine {

// Entry points of the effects extension, looked up at run time; the set is kept only if all four
// are found, so a non-null _efx means they can be called without further checks.
struct OpenALAudioBackend::Efx {
    LPALGENFILTERS GenFilters = nullptr;
    LPALDELETEFILTERS DeleteFilters = nullptr;
    LPALFILTERI Filteri = nullptr;
    LPALFILTERF Filterf = nullptr;
};

namespace {

ALCdevice* Device(void* device) {
    return static_cast<ALCdevice*>(device);
}
ALCcontext* Context(void* context) {
    return static_cast<ALCcontext*>(context);
}

// The game's axes are left-handed (+Z forward), OpenAL's right-handed (-Z forward): Z flips.
void SetVector(ALuint source, ALenum what, const glm::vec3& v) {
    alSource3f(source, what, v.x, v.y, -v.z);
}

// The device's filters are shelves with fixed reference frequencies (5000 Hz for the high shelf of a
// low-pass, 250 Hz for the low shelf of a high-pass): the shelf's gain is what a first-order filter
// with the component's cut-off lets through at the reference.
constexpr float LOW_PASS_REFERENCE = 5000.0f;
constexpr float HIGH_PASS_REFERENCE = 250.0f;
// The cut-off must be above 0, as it is the divisor. A cut-off of 5000 gives r = 1 and a gain of
// about 0.71; 2500 gives r = 2 and about 0.45, so a lower cut-off dampens the highs more.
float LowPassGain(float cutoff) {
    const float r = LOW_PASS_REFERENCE / cutoff;
    return std::clamp(1.0f / std::sqrt(1.0f + r * r), 0.0f, 1.0f);
}
// The ratio is the other way round here: a cut-off of 250 gives about 0.71 and 500 about 0.45, so
// a higher cut-off dampens the lows more.
float HighPassGain(float cutoff) {
    const float r = cutoff / HIGH_PASS_REFERENCE;
    return std::clamp(1.0f / std::sqrt(1.0f + r * r), 0.0f, 1.0f);
}

// Asking for the error also clears it, so it can be read once per failure.
std::string AlcError(ALCdevice* device) {
    const ALCenum error = alcGetError(device);
    const ALCchar* text = alcGetString(device, error);
    return text ? text : fmt::format("error {:#x}", error);
}

}  // namespace

std::unique_ptr<IAudioBackend> OpenALAudioBackend::Create(std::string& why) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        // With no device there is no error to ask for: OpenAL answers with whatever it last set, which
        // reads as nonsense ("Out of Memory") to a player.
        why = "the default output device cannot be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        why = "the device gives no context: " + AlcError(device);
        // A context can be created and still fail to become current, so it may need destroying,
        // and that before its device is closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // From here on the back end owns device and context, so the later early return frees both
    // through the destructor.
    std::unique_ptr<OpenALAudioBackend> backend(new OpenALAudioBackend());
    backend->_device = device;
    backend->_context = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    backend->_deviceName = name ? name : "";

    // Clears any older error, so that the check in the loop sees only what alGenSources reports.
    alGetError();
    for (int i = 0; i < MAX_CHANNELS; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        // A device may grant fewer sources than asked for; the pool is then as large as what it
        // gave.
        if (alGetError() != AL_NO_ERROR) break;
        backend->_channels.push_back({source});
    }
    if (backend->_channels.empty()) {
        why = "the device gives no sources";
        return nullptr;
    }
    if (alcIsExtensionPresent(device, "ALC_EXT_EFX")) {
        auto efx = std::make_unique<Efx>();
        efx->GenFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
        efx->DeleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
        efx->Filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
        efx->Filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
        if (efx->GenFilters && efx->DeleteFilters && efx->Filteri && efx->Filterf) {
            for (Channel& channel : backend->_channels) efx->GenFilters(1, &channel.filter);
            backend->_efx = std::move(efx);
        }
    }
    if (!backend->_efx) Log::Info("audio: the sound device has no effects extension; filters are ignored");
    // Each source picks its own roll-off; without the extension every source rolls off inversely.
    backend->_sourceDistanceModel = alIsExtensionPresent("AL_EXT_source_distance_model");
    if (backend->_sourceDistanceModel)
        alEnable(AL_SOURCE_DISTANCE_MODEL);
    else
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Speed of sound effects are not part of the mix.
    alDopplerFactor(0.0f);

    const size_t count = backend->_channels.size();
    backend->_free.reserve(count);
    backend->_stopping.reserve(count);
    // Filled backwards because channels are taken from the end: channel 0 is handed out first.
    for (size_t i = count; i-- > 0;) backend->_free.push_back(static_cast<int>(i));
    return backend;
}

// The order matters: the AL calls need the context current, sources must drop their buffers before
// those can be deleted, and the context goes before its device. StopAll is called here, while the
// overrides that release channels still exist.
OpenALAudioBackend::~OpenALAudioBackend() {
    if (!_context) return;
    alcMakeContextCurrent(Context(_context));
    StopAll();
    for (Channel& channel : _channels) {
        alSourceStop(channel.source);
        alSourcei(channel.source, AL_BUFFER, 0);
        alDeleteSources(1, &channel.source);
        if (_efx && channel.filter) _efx->DeleteFilters(1, &channel.filter);
    }
    for (auto& [data, buffer] : _buffers) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(_context));
    alcCloseDevice(Device(_device));
}

bool OpenALAudioBackend::HasFilters() const {
    return _efx != nullptr;
}

// A released channel no longer counts, even though its device source is not stopped until the next
// Update.
int OpenALAudioBackend::BusyChannels() const {
    return static_cast<int>(
        std::count_if(_channels.begin(), _channels.end(), [](const Channel& c) { return c.busy; }));
}

// Takes the channel from its owner without touching the device: handle 5 becomes 0 and channel 4
// waits in _stopping. Because the handle is zeroed, a second call does nothing, and because the
// channel is not free yet, no other sound can take it before Update has reset it.
void OpenALAudioBackend::Release(uint64_t& handle) {
    if (handle == 0) return;
    const int index = static_cast<int>(handle - 1);
    handle = 0;
    Channel& channel = _channels[index];
    if (!channel.busy) return;
    channel.busy = false;
    _stopping.push_back(index);
}

void OpenALAudioBackend::OnClipGone(AudioVoice& voice) {
    Release(voice.handle);
}

void OpenALAudioBackend::OnOneShotGone(AudioVoice::OneShot& shot) {
    Release(shot.handle);
}

// The base class moves the voice's time and the channel is only marked; Sound writes the new
// offset at the next Update. A voice without a channel needs no mark, since Sound starts it at the
// voice's time.
void OpenALAudioBackend::Seek(AudioSource& source, double seconds) {
    AudioVoiceBackend::Seek(source, seconds);
    if (const uint64_t handle = source.Voice().handle) _channels[handle - 1].seek = true;
}

// Uploads the samples on first use and then returns the same buffer for every clip that shares the
// data. Buffers stay until the back end is destroyed. The clip must have data, which Sound checks
// before it calls this.
uint32_t OpenALAudioBackend::BufferFor(const AudioClip& clip) {
    const std::shared_ptr<const AudioClipData>& data = clip.SharedData();
    if (auto it = _buffers.find(data.get()); it != _buffers.end()) return it->second.id;
    Buffer buffer{0, data};
    alGenBuffers(1, &buffer.id);
    // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, so 176400 bytes.
    alBufferData(buffer.id, data->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data->samples.data(),
                 static_cast<ALsizei>(data->samples.size() * sizeof(int16_t)), data->frequency);
    _buffers.emplace(data.get(), buffer);
    return buffer.id;
}

void OpenALAudioBackend::Update(AudioSystem& system, float seconds) {
    // AL calls act on whichever context is current, so this one is put back if another took its
    // place.
    if (alcGetCurrentContext() != Context(_context)) alcMakeContextCurrent(Context(_context));
    // Has to come first: voices that end here release their channels, which the loop below frees
    // in time for sounds that start in this same frame.
    AudioVoiceBackend::Update(system, seconds);
    for (const int index : _stopping) {
        Channel& channel = _channels[index];
        // Back to the initial state: a stopped device source reads as a sound that already finished.
        alSourceStop(channel.source);
        alSourceRewind(channel.source);
        // A buffer can be detached only while the source is neither playing nor paused, hence
        // after the stop.
        alSourcei(channel.source, AL_BUFFER, 0);
        _free.push_back(index);
    }
    _stopping.clear();
    FollowListener(system);
    for (AudioSource* source : ActiveSources()) Follow(*source, system);
}

// Without a listener the ears sit at the origin and face the game's +Z, which is -Z for the
// device.
void OpenALAudioBackend::FollowListener(AudioSystem& system) {
    glm::vec3 position(0.0f), forward(0.0f, 0.0f, 1.0f), up(0.0f, 1.0f, 0.0f);
    if (const AudioListener* listener = system.Listener()) {
        const Transform& transform = listener->GetTransform();
        position = transform.Position();
        forward = transform.Forward();
        up = transform.Up();
    }
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALAudioBackend::Follow(AudioSource& source, AudioSystem& system) {
    AudioVoice& voice = source.MutableVoice();
    // Zero pitch counts as held because the device accepts only pitches above 0. The one-shots
    // share this state with the clip.
    const bool held =
        voice.paused || (system.Paused() && !source.IgnoreListenerPause()) || source.Pitch() == 0.0f;
    if (const AudioClip* clip = source.Clip(); clip && voice.playing && voice.delay <= 0.0)
        Sound(source, system, *clip, voice.handle, voice.time, 1.0f, source.Loop(), held);
    for (AudioVoice::OneShot& shot : voice.oneShots)
        if (shot.clip)
            Sound(source, system, *shot.clip, shot.handle, shot.time, shot.volumeScale, false, held);
}

// Brings one sound's channel in line with its voice, taking a channel first if it has none.
// Starting or pausing comes last, so that a new sound is heard with its gain, place and filter
// already set.
void OpenALAudioBackend::Sound(AudioSource& source, AudioSystem& system, const AudioClip& clip,
                               uint64_t& handle, double time, float volumeScale, bool loop, bool held) {
    // If no channel is free the handle stays 0 and the next frame tries again; a sound that gets
    // its channel late then joins at the time its voice has reached, not at the beginning.
    if (handle == 0) {
        const AudioClipData* data = clip.Data();
        // A clip without samples is silence that still takes its time; with every channel busy the sound
        // goes unheard.
        if (!data || _free.empty()) return;
        const double length = data->Length();
        if (!loop && time >= length) return;
        const int index = _free.back();
        _free.pop_back();
        handle = static_cast<uint64_t>(index) + 1;
        Channel& channel = _channels[index];
        channel.busy = true;
        // A fresh channel counts as held although its source is merely idle. If the sound should
        // run, the comparison at the end sees a change and starts it; if it is paused, nothing
        // happens until the hold is lifted.
        channel.held = true;
        channel.seek = false;
        alSourcei(channel.source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
        // The offset has to lie within the clip: a looping clip of 2 seconds whose voice stands at
        // 5 starts at 1.
        alSourcef(channel.source, AL_SEC_OFFSET,
                  static_cast<float>(loop && length > 0.0 ? std::fmod(time, length) : time));
    }
    Channel& channel = _channels[handle - 1];
    const ALuint id = channel.source;
    // The flag is not reset when a channel changes hands, because the device source keeps its
    // looping setting too; the two stay equal.
    if (loop != channel.loop) {
        channel.loop = loop;
        alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    if (channel.seek) {
        channel.seek = false;
        alSourcef(id, AL_SEC_OFFSET, static_cast<float>(time));
    }
    // The device clamps the gain to 1 after its distance part, as AudibleVolume does.
    alSourcef(id, AL_GAIN, system.MixedVolume(source, volumeScale));
    // Only the size of the pitch reaches the device: -1.5 sounds at speed 1.5. At 0 the last value
    // stays, as the source is held anyway.
    const float pitch = std::abs(source.Pitch());
    if (pitch > 0.0f) alSourcef(id, AL_PITCH, pitch);
    Place(channel, source, source.SpatialBlend() > 0.0f && system.Listener() != nullptr);
    Filter(channel, source);
    if (held != channel.held) {
        channel.held = held;
        if (held) {
            alSourcePause(id);
        } else {
            // A sound the device already finished stays finished.
            ALint state = AL_INITIAL;
            // The state is asked for because playing a stopped source would start it again from
            // the beginning.
            alGetSourcei(id, AL_SOURCE_STATE, &state);
            if (state != AL_STOPPED) alSourcePlay(id);
        }
    }
}

// Channels are reused by flat and placed sounds alike, so both branches set the relative flag, the
// position and the roll-off anew.
void OpenALAudioBackend::Place(Channel& channel, const AudioSource& source, bool placed) {
    const ALuint id = channel.source;
    if (!placed) {
        // Flat: at the listener, so no distance or direction applies.
        alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
        return;
    }
    // Keeps the distances in a valid order: a minimum of 5 with a maximum of 2 gives the device 5
    // and 5.
    const float minDistance = std::max(source.MinDistance(), 0.0f);
    alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
    SetVector(id, AL_POSITION, source.GetTransform().Position());
    alSourcef(id, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(id, AL_MAX_DISTANCE, std::max(source.MaxDistance(), minDistance));
    // The spatial blend scales the roll-off: exact for linear, close for logarithmic.
    alSourcef(id, AL_ROLLOFF_FACTOR, std::clamp(source.SpatialBlend(), 0.0f, 1.0f));
    if (_sourceDistanceModel)
        alSourcei(id, AL_DISTANCE_MODEL,
                  source.RolloffMode() == AudioRolloffMode::Linear ? AL_LINEAR_DISTANCE_CLAMPED
                                                                   : AL_INVERSE_DISTANCE_CLAMPED);
}

void OpenALAudioBackend::Filter(Channel& channel, const AudioSource& source) {
    if (!_efx) return;
    const float lowPass = LowPassCutoff(source);
    const float highPass = HighPassCutoff(source);
    // A new channel starts with -1 for both, which differs from the 0 that means no filter, so its
    // first sound always sets the filter.
    if (lowPass == channel.lowPass && highPass == channel.highPass) return;
    channel.lowPass = lowPass;
    channel.highPass = highPass;
    const ALuint filter = channel.filter;
    // A source takes a single direct filter, so both cut-offs together need a band-pass. Low-pass
    // 2500 with high-pass 500 gives about 0.45 at either end; with neither, the null filter is
    // attached below.
    if (lowPass > 0.0f && highPass > 0.0f) {
        _efx->Filteri(filter, AL_FILTER_TYPE, AL_FILTER_BANDPASS);
        _efx->Filterf(filter, AL_BANDPASS_GAIN, 1.0f);
        _efx->Filterf(filter, AL_BANDPASS_GAINHF, LowPassGain(lowPass));
        _efx->Filterf(filter, AL_BANDPASS_GAINLF, HighPassGain(highPass));
    } else if (lowPass > 0.0f) {
        _efx->Filteri(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        _efx->Filterf(filter, AL_LOWPASS_GAIN, 1.0f);
        _efx->Filterf(filter, AL_LOWPASS_GAINHF, LowPassGain(lowPass));
    } else if (highPass > 0.0f) {
        _efx->Filteri(filter, AL_FILTER_TYPE, AL_FILTER_HIGHPASS);
        _efx->Filterf(filter, AL_HIGHPASS_GAIN, 1.0f);
        _efx->Filterf(filter, AL_HIGHPASS_GAINLF, HighPassGain(highPass));
    }
    // The device copies the filter's settings when it is attached.
    alSourcei(channel.source, AL_DIRECT_FILTER,
              lowPass > 0.0f || highPass > 0.0f ? static_cast<ALint>(filter) : AL_FILTER_NULL);
}

}  // namespace engine
