/*
 * Plays one-shots and faded loops on pooled sources, taking the next source in turn for each
 * request. OnInitialized builds the pools under a runtime object, then ties the option volumes to
 * the mixer. A one-shot sets up its source and leaves it to finish; a loop is driven by
 * PlayLoopRoutine, which watches the source's keep-playing mark, so StopLoop only has to clear
 * that mark. Sources placed on other objects come home through the per-frame release, the loop
 * routine, or an end-of-frame watch that acts before those objects are destroyed.
 */
#include "foundation/Audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Math/Mathf.h"
#include "foundation/Options/AudioOptions.h"
#include "foundation/Options/MixerVolumes.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;

CAMPER_REGISTER_TYPE(AudioManager)

CAMPER_STARTUP_HOOK(AudioManagerInit) {
    AudioManager::LoadOrCreateInstance();
}

namespace {

constexpr float MIN_DISTANCE = 2.0f;

// A source lent to an object goes with it when that object (or one above it) is destroyed.
bool OwnerIsGoing(const AudioSource& source, const Transform* home) {
    // The walk starts at the source's parent and stops short of `home`, so a source directly under
    // `home` gives false. With a null `home`, or a source that lives elsewhere, it checks every
    // ancestor up to the root.
    for (const Transform* t = source.GetTransform().Parent(); t && t != home; t = t->Parent())
        if (t->GetSceneObject().IsDestroyRequested()) return true;
    return false;
}

int PoolSize(int count, const char* pool) {
    // An empty pool would make NextIndex return -1 and drop every request of its kind, so a count
    // of 0 or less becomes 1.
    if (count >= 1) return count;
    engine::Log::Warning(
        fmt::format("The audio manager's {} pool needs at least one source; it gets one.", pool));
    return 1;
}

}  // namespace

// ---------------------------------------------------------------- start-up

AudioManager::~AudioManager() {
    // MixerVolumes was handed _mixerParameters, a member that goes with this object, so the
    // binding has to end here.
    UnbindVolumes();
}

void AudioManager::OnInitialized() {
    // The component comes first because CreatePools hangs its sources on that object. While it
    // lives, a repeated call keeps the pools, and with them the sounds and loop ids in use.
    if (!_runtimeComponent) {
        _runtimeComponent = CreateRuntimeObject<RuntimeComponent>("AudioRuntimeComponent");
        _runtimeComponent->_manager = this;
        CreatePools();
    }
    // The mixer is set before the binding, so the option volumes have a mixer to reach.
    _mixerParameters.SetMixer(_mixer.Get());
    BindVolumes();
}

void AudioManager::CreatePools() {
    _2dAudioSourceIndex = _3dAudioSourceIndex = _loopAudioSourceIndex = _uiAudioSourceIndex = -1;
    SceneObject& runtimeObject = RuntimeObject();
    engine::AudioMixerGroup* effects = _effectsGroup.Get();

    _3dAudioSources.clear();
    const int spatialCount = PoolSize(_3dAudioSourceCount, "spatial");
    for (int i = 0; i < spatialCount; ++i) {
        // Spatial and loop sources get a child object each, as they are moved and re-parented one
        // by one. Flat and interface sources have no place in the world and share the runtime
        // object.
        SceneObject* child = SceneObject::Create("3D Audio Source", &runtimeObject.GetTransform());
        _3dAudioSources.emplace_back(MakeSource(*child, true, false, effects));
    }
    _3dAttached.assign(_3dAudioSources.size(), 0);

    _2dAudioSources.clear();
    const int flatCount = PoolSize(_2dAudioSourceCount, "flat");
    for (int i = 0; i < flatCount; ++i)
        _2dAudioSources.emplace_back(MakeSource(runtimeObject, false, false, effects));

    _loopAudioSources.clear();
    const int loopCount = PoolSize(_loopAudioSourceCount, "loop");
    for (int i = 0; i < loopCount; ++i) {
        SceneObject* child = SceneObject::Create("Loop Audio Source", &runtimeObject.GetTransform());
        _loopAudioSources.emplace_back(MakeSource(*child, true, true, effects));
    }
    // Generations carry over a rebuild, so ids handed out before it stay stale.
    _loopGenerations.resize(_loopAudioSources.size(), -1);

    _uiAudioSources.clear();
    const int uiCount = PoolSize(_uIAudioSourceCount, "interface");
    for (int i = 0; i < uiCount; ++i)
        _uiAudioSources.emplace_back(MakeSource(runtimeObject, false, false, _uIGroup.Get()));
}

AudioSource* AudioManager::MakeSource(SceneObject& object, bool spatial, bool loop,
                                      engine::AudioMixerGroup* group) const {
    AudioSource* source = object.AddComponent<AudioSource>();
    source->SetVolume(1.0f);
    source->SetOutputAudioMixerGroup(group);
    source->SetPlayOnAwake(false);
    source->SetLoop(loop);
    source->SetSpatialize(spatial);
    source->SetSpatialBlend(spatial ? 1.0f : 0.0f);
    source->SetMinDistance(MIN_DISTANCE);
    return source;
}

SceneObject& AudioManager::RuntimeObject() const {
    return _runtimeComponent->GetSceneObject();
}

void AudioManager::BindVolumes() {
    // The option set is read here, not taken from its own start-up, which may not have run yet.
    AudioOptions* options = AudioOptions::Instance();
    if (!options) {
        AudioOptions::CreateInstance();
        options = AudioOptions::Instance();
    }
    if (!options) return;
    MixerVolumes::Bind(*options, _mixerParameters);
    _volumesBound = true;
}

void AudioManager::UnbindVolumes() {
    // The flag keeps a manager that never bound the volumes from ending a binding.
    if (_volumesBound) MixerVolumes::Unbind();
    _volumesBound = false;
}

float AudioManager::GetDBForVolume(float volume) {
    return MixerVolumes::GetDBForVolume(volume);
}

// ---------------------------------------------------------------- hand-out

int AudioManager::NextIndex(int& lastIndex, size_t size) {
    if (size == 0) return -1;
    // An index of -1 leads to 0, and in a pool of 9 an index of 8 wraps to 0. The size check above
    // keeps the remainder from dividing by zero.
    lastIndex = static_cast<int>((static_cast<size_t>(lastIndex + 1)) % size);
    return lastIndex;
}

void AudioManager::ReturnToRuntimeObject(AudioSource& source) const {
    if (!_runtimeComponent) return;
    Transform& home = RuntimeObject().GetTransform();
    // Keeps the world position, so a sound that is still playing does not jump when its source
    // changes parent.
    if (source.GetTransform().Parent() != &home) source.GetTransform().SetParent(&home, true);
}

AudioSource* AudioManager::NextSpatialSource(Transform* lendTo, int* indexOut) {
    const int index = NextIndex(_3dAudioSourceIndex, _3dAudioSources.size());
    if (index < 0 || !_runtimeComponent) return nullptr;
    Ref<AudioSource>& slot = _3dAudioSources[index];
    // A lent source can be destroyed along with the object it sits on. Refilling the slot here
    // keeps the pool at its size and the indices valid.
    if (!slot) {
        SceneObject* child = SceneObject::Create("Parented Audio Source", &RuntimeObject().GetTransform());
        slot = MakeSource(*child, true, false, _effectsGroup.Get());
    } else if (_3dAttached[index] && !lendTo) {
        ReturnToRuntimeObject(*slot);
    }
    // Cleared on every hand-out, since the last loan is over; PlayClipAtTransformDelayed sets it
    // again for the new one.
    _3dAttached[index] = 0;
    if (indexOut) *indexOut = index;
    return slot.Get();
}

AudioSource* AudioManager::NextLoopSource(int& indexOut) {
    indexOut = NextIndex(_loopAudioSourceIndex, _loopAudioSources.size());
    if (indexOut < 0 || !_runtimeComponent) return nullptr;
    Ref<AudioSource>& slot = _loopAudioSources[indexOut];
    if (!slot) {
        SceneObject* child = SceneObject::Create("Parented Audio Source", &RuntimeObject().GetTransform());
        slot = MakeSource(*child, true, true, _effectsGroup.Get());
    }
    return slot.Get();
}

AudioSource* AudioManager::NextFlatSource(std::vector<Ref<AudioSource>>& pool, int& lastIndex) {
    const int index = NextIndex(lastIndex, pool.size());
    // Unlike the spatial and loop pools, a destroyed source is not replaced here: its turn yields
    // null and the caller drops the request.
    return index < 0 ? nullptr : pool[index].Get();
}

void AudioManager::ReleaseEndedAttachments() {
    // Runs every frame from the runtime component and again from the end-of-frame watch. Only
    // flagged slots are looked at, so spatial sources that were never lent cost nothing more.
    const Transform* home = _runtimeComponent ? &RuntimeObject().GetTransform() : nullptr;
    for (size_t i = 0; i < _3dAttached.size(); ++i) {
        if (!_3dAttached[i]) continue;
        AudioSource* source = _3dAudioSources[i].Get();
        if (!source) {
            _3dAttached[i] = 0;
        } else if (!source->IsPlaying() || OwnerIsGoing(*source, home)) {
            // A sound whose object is going plays on where the object was.
            ReturnToRuntimeObject(*source);
            _3dAttached[i] = 0;
        }
    }
}

void AudioManager::WatchLentSources() {
    // One watch serves all loans, so a second is not started while it runs. It ends by itself when
    // nothing is lent, and the next loan starts it again.
    if (_lentWatch.IsRunning() || !_runtimeComponent) return;
    _lentWatch = _runtimeComponent->StartRoutine(WatchRoutine(Ref<AudioManager>(this)));
}

// An object destroyed after the runtime component's update (by a later behaviour, a routine, a late
// update) would take a lent source with it at the end of the frame. Deferred destruction runs after
// the end-of-frame routines, so this one takes the sources back first.
engine::Routine AudioManager::WatchRoutine(Ref<AudioManager> manager) {
    // The wait comes first, so a loan made during this frame is checked at its end. The manager
    // may be gone after the wait, hence the test on the reference before the call.
    do {
        co_await engine::EndOfFrame();
    } while (manager && manager->RescueFromDestroyedObjects());
}

bool AudioManager::RescueFromDestroyedObjects() {
    ReleaseEndedAttachments();
    // Flags still set after the release belong to sources that are playing on objects that stay.
    bool lent = std::find(_3dAttached.begin(), _3dAttached.end(), 1) != _3dAttached.end();
    const Transform* home = _runtimeComponent ? &RuntimeObject().GetTransform() : nullptr;
    for (const Ref<AudioSource>& slot : _loopAudioSources) {
        AudioSource* source = slot.Get();
        // Loop sources have no flag of their own; a parent other than the runtime object is what
        // marks one as lent.
        if (!source || source->GetTransform().Parent() == home) continue;
        if (OwnerIsGoing(*source, home)) {
            // As the loop routine does once it sees the object going: nothing is left to hear.
            source->SetKeepPlaying(false);
            // Stopping the source makes its loop routine see a takeover and quit without touching
            // it, so the return home has to be done here.
            source->Stop();
            ReturnToRuntimeObject(*source);
        } else {
            lent = true;
        }
    }
    return lent;
}

void AudioManager::RuntimeComponent::OnUpdate() {
    if (AudioManager* manager = _manager.Get()) manager->ReleaseEndedAttachments();
}

// ---------------------------------------------------------------- one-shots

void AudioManager::PlayClipAtPoint(AudioClip* clip, const glm::vec3& position, float volume, float pitch) {
    AudioSource* source = NextSpatialSource();
    if (!source) return;
    source->GetTransform().SetPosition(position);
    source->Stop();
    source->SetClip(clip);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->Play();
}

void AudioManager::PlayClipAtPositionDelayed(AudioClip* clip, const glm::vec3& position, float delay,
                                             float volume, float pitch) {
    AudioSource* source = NextSpatialSource();
    if (!source) return;
    source->GetTransform().SetPosition(position);
    source->SetClip(clip);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->PlayDelayed(delay);
}

void AudioManager::PlayClipAtTransformDelayed(AudioClip* clip, Transform& transform, float delay,
                                              float volume, float pitch) {
    int index = -1;
    // Lent straight from its last object to this one: moving it home in between would only cost time.
    AudioSource* source = NextSpatialSource(&transform, &index);
    if (!source) return;
    source->GetTransform().SetParent(&transform, false);
    source->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    // Without this flag neither the per-frame release nor the end-of-frame rescue would take the
    // source back.
    _3dAttached[index] = 1;
    WatchLentSources();
    source->SetClip(clip);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->PlayDelayed(delay);
}

void AudioManager::PlayClip2D(AudioClip* clip, float volume, float pitch) {
    AudioSource* source = NextFlatSource(_2dAudioSources, _2dAudioSourceIndex);
    if (!source) return;
    source->SetClip(clip);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->Play();
}

void AudioManager::PlayClip2DDelayed(AudioClip* clip, float delay, float volume, float pitch) {
    AudioSource* source = NextFlatSource(_2dAudioSources, _2dAudioSourceIndex);
    if (!source) return;
    source->SetClip(clip);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->PlayDelayed(delay);
}

void AudioManager::PlayUIClip(AudioClip* clip, float volume, float pitch) {
    AudioSource* source = NextFlatSource(_uiAudioSources, _uiAudioSourceIndex);
    if (!source) return;
    source->SetPitch(pitch);
    source->PlayOneShot(clip, volume);
}

void AudioManager::PlayUIClipDelayed(AudioClip* clip, float delay, float volume, float pitch) {
    AudioSource* source = NextFlatSource(_uiAudioSources, _uiAudioSourceIndex);
    if (!source) return;
    source->Stop();
    source->SetClip(clip);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->PlayDelayed(delay);
}

// ---------------------------------------------------------------- loops

void AudioManager::StartLoop(int& loopId, AudioClip* clip, const glm::vec3& position, bool spatialize,
                             float volume, float pitch, float duration) {
    loopId = StartLoopOn(clip, nullptr, position, spatialize, volume, pitch, duration);
}

int AudioManager::StartLoopAtTransform(AudioClip* clip, Transform& transform, bool spatialize, float volume,
                                       float pitch, float duration) {
    return StartLoopOn(clip, &transform, glm::vec3(0.0f), spatialize, volume, pitch, duration);
}

int AudioManager::StartLoopOn(AudioClip* clip, Transform* transform, const glm::vec3& position,
                              bool spatialize, float volume, float pitch, float duration) {
    int index = -1;
    AudioSource* source = NextLoopSource(index);
    if (!source) return NULL_LOOP_ID;
    // A busy loop source is refused rather than cut off, unlike in the one-shot pools. A loop that
    // is fading out still counts as busy.
    if (source->IsPlaying()) {
        engine::Log::Warning("All audio sources used for looping are in use.");
        return NULL_LOOP_ID;
    }
    if (transform) {
        source->GetTransform().SetParent(transform, false);
        source->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        WatchLentSources();
    } else {
        ReturnToRuntimeObject(*source);
        source->GetTransform().SetPosition(position);
    }
    // Set before the routine starts: without the mark the loop would go from its fade-in straight
    // to its fade-out.
    source->SetKeepPlaying(true);
    source->SetClip(clip);
    source->SetPitch(pitch);
    source->SetSpatialize(spatialize);
    source->SetSpatialBlend(spatialize ? 1.0f : 0.0f);
    const engine::RoutineHandle routine =
        _runtimeComponent->StartRoutine(C_PlayLoop(*source, volume, duration, transform != nullptr));
    // The generation has not moved yet, so the last id of this source still matches it. Clearing
    // the mark makes that id read as not playing.
    if (!routine) {
        source->SetKeepPlaying(false);
        ReturnToRuntimeObject(*source);
        return NULL_LOOP_ID;
    }
    const int count = static_cast<int>(_loopAudioSources.size());
    int& generation = _loopGenerations[index];
    // Ids stay non-negative ints: the generation starts over long before they would overflow.
    generation = generation >= (std::numeric_limits<int>::max() - index) / count - 1 ? 0 : generation + 1;
    // With 4 sources, generation 3 of source 2 gives 3 * 4 + 2 = 14; DecodeLoopId gets back 14 % 4
    // = 2 and 14 / 4 = 3.
    return generation * count + index;
}

bool AudioManager::DecodeLoopId(int loopId, int& index, int& generation) const {
    const int count = static_cast<int>(_loopAudioSources.size());
    // Rejects NULL_LOOP_ID and keeps an empty pool from causing a division by zero. The index it
    // yields also fits _loopGenerations, which CreatePools sizes like the pool.
    if (loopId < 0 || count == 0) return false;
    index = loopId % count;
    generation = loopId / count;
    return true;
}

bool AudioManager::IsLoopPlaying(int loopId) const {
    int index = 0;
    int generation = 0;
    if (!DecodeLoopId(loopId, index, generation) || generation != _loopGenerations[index]) return false;
    const AudioSource* source = _loopAudioSources[index].Get();
    return source && source->KeepPlaying();
}

void AudioManager::StopLoop(int& loopId) {
    int index = 0;
    int generation = 0;
    // If source 2 of 4 is at generation 3, id 14 stops it, id 10 (generation 2) is stale and only
    // gets reset, and id 18 (generation 4) was not handed out yet and is logged.
    if (!DecodeLoopId(loopId, index, generation) || generation > _loopGenerations[index]) {
        engine::Log::Error(fmt::format("{0} is not a valid id.", loopId));
        return;
    }
    if (generation == _loopGenerations[index])
        if (AudioSource* source = _loopAudioSources[index].Get()) source->SetKeepPlaying(false);
    loopId = NULL_LOOP_ID;
}

// Parameters by value, so the routine owns everything it uses for as long as it runs.
engine::Routine AudioManager::PlayLoopRoutine(Ref<AudioManager> manager, Ref<AudioSource> source,
                                              float volume, float duration, bool reparent, float minEase,
                                              float maxEase) {
    if (!source) co_return;
    // Marks where OwnerIsGoing stops climbing. A character's own source is not under the runtime
    // object, so there the whole chain of parents counts.
    const Transform* home =
        manager && manager->GetRuntimeComponent() ? &manager->GetRuntimeComponent()->GetTransform() : nullptr;
    source->Play();
    // Read after Play, so it names this playback; a different number later means the source has
    // been put to another use.
    const uint64_t run = source->PlaybackRun();
    // The fade is a quarter of the duration within the limits: at 0.25 and 0.5, a duration of 1.2
    // gives 0.3, 0.4 gives 0.25 and an infinite one 0.5. NaN would pass through the clamp, so it
    // takes the longest fade.
    const float ease = std::isnan(duration) ? maxEase : std::clamp(duration * 0.25f, minEase, maxEase);
    const auto takenOver = [&] { return !source || source->PlaybackRun() != run; };
    // Its object went inactive or is being destroyed: the loop ends at once, as nothing is left to hear.
    const auto silenced = [&] { return !source->IsActiveAndEnabled() || OwnerIsGoing(*source, home); };
    const auto fade = [&](float t, float from, float to) {
        source->SetVolume(from + engine::Mathf::Clamp01(t) * (to - from));
    };
    bool cut = false;

    // In each pass takenOver is tested before silenced, which reads through the source. The
    // keep-playing mark is not looked at here, so a loop stopped during its fade-in first reaches
    // full volume and then fades out.
    for (float t = 0.0f; t < 1.0f && !cut; t += engine::Time::DeltaTime() / ease) {
        if (takenOver()) co_return;
        if ((cut = silenced())) break;
        fade(t, 0.0f, volume);
        co_await engine::NextFrame();
    }
    // The last step of the fade lies below 1, so the exact level is set here.
    if (!cut) source->SetVolume(volume);

    // The duration counts from the end of the fade-in: 1.2 seconds with fades of 0.3 sound for
    // about 1.8 in all. An infinite duration never runs down, which leaves the end to StopLoop or
    // a cut.
    for (float remaining = duration; !cut && source->KeepPlaying(); remaining -= engine::Time::DeltaTime()) {
        if (takenOver()) co_return;
        if ((cut = silenced())) break;
        // Clearing the mark ends the hold by the same path as StopLoop and makes IsLoopPlaying
        // false from here on.
        if (remaining <= 0.0f) source->SetKeepPlaying(false);
        co_await engine::NextFrame();
    }

    // Starts from the source's present volume, so a level changed during the hold does not jump as
    // the fade-out begins.
    const float from = cut ? 0.0f : source->Volume();
    for (float t = 0.0f; t < 1.0f && !cut; t += engine::Time::DeltaTime() / ease) {
        if (takenOver()) co_return;
        if ((cut = silenced())) break;
        fade(t, from, 0.0f);
        co_await engine::NextFrame();
    }
    // The source may have changed hands during the last wait; stopping it then would silence
    // somebody else's sound.
    if (takenOver()) co_return;
    // A cut loop arrives here with the mark still set, and its id would go on reading as playing.
    source->SetKeepPlaying(false);
    source->Stop();
    if (reparent)
        if (const AudioManager* owner = manager.Get()) owner->ReturnToRuntimeObject(*source);
}

engine::Routine AudioManager::C_PlayLoop(AudioSource& source, float volume, float duration, bool reparent) {
    // The fade limits are copied at the start, so the routine needs the manager only to find the
    // runtime object and to send the source home.
    return PlayLoopRoutine(Ref<AudioManager>(this), Ref<AudioSource>(&source), volume, duration, reparent,
                           _minEaseDuration, _maxEaseDuration);
}

CAMPER_DEFINE_FIELDS(AudioManager)
