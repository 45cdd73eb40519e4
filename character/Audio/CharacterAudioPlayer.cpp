/*
 * Builds a table of audio sources at start, one slot per body-point index, and serves one-shot,
 * delayed and looped sounds from it. Play, PlayDelayed and StartLoop find their slot through
 * GetPointData and take the next source in turn; the first two share one list of sources, loops
 * have another. StartLoop packs generation, point and index into an id, which IsLoopPlaying and
 * StopLoop unpack with DecodeLoopId and compare with the source's latest generation. Until
 * OnBehaviourStart has filled the table, play requests do nothing.
 */
#include "character/Audio/CharacterAudioPlayer.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "foundation/Audio/AudioManager.h"

using engine::AudioClip;
using engine::AudioSource;

CAMPER_REGISTER_TYPE(CharacterAudioPlayer)

namespace {

constexpr int MAX_LOOP_SOURCES = CharacterAudioPlayer::LOOP_ID_POINT_FACTOR;
// Generations start over before an id could leave the positive ints.
constexpr int MAX_GENERATION =
    std::numeric_limits<int>::max() / CharacterAudioPlayer::LOOP_ID_GENERATION_FACTOR - 1;

// An int cast to the enum need not be one of its members, so values from the configuration or cut
// out of a loop id are checked against the list first.
bool IsBodyPoint(int value) {
    return std::any_of(BodyPointUtils::BodyPoints.begin(), BodyPointUtils::BodyPoints.end(),
                       [value](BodyPoint p) { return static_cast<int>(p) == value; });
}

// Cycles `current` over `count` entries; -1 when there are none.
int NextInTurn(int& current, size_t count) {
    // With no entries this returns before the remainder below would divide by zero, and leaves the
    // turn untouched. The turn starts at -1, so three entries give 0, 1, 2 and then 0 again.
    if (count == 0) return -1;
    current = static_cast<int>(static_cast<size_t>(current + 1) % count);
    return current;
}

}  // namespace

// ---------------------------------------------------------------- point data

AudioSource* CharacterAudioPlayer::AudioPointData::GetNextSource() {
    const int index = NextInTurn(_currentIndex, _sources.size());
    return index < 0 ? nullptr : _sources[index].Get();
}

bool CharacterAudioPlayer::AudioPointData::TryGetNextFreeLoopSource(AudioSource*& source) {
    source = nullptr;
    const int index = NextInTurn(_currentLoopIndex, _loopSources.size());
    if (index < 0) return false;
    AudioSource* next = _loopSources[index].Get();
    // Only this one source is tried: a busy one fails the request even if another is free, and the
    // next request moves on to the following source.
    if (!next || next->IsPlaying()) return false;
    source = next;
    return true;
}

// ---------------------------------------------------------------- start

void CharacterAudioPlayer::OnBehaviourStart(ICharacter& character) {
    std::vector<AudioSourcePoint> entries;
    for (const AudioSourcePoint& entry : _audioSourcePoints) {
        if (IsBodyPoint(static_cast<int>(entry.Point))) {
            entries.push_back(entry);
        } else {
            engine::Log::Warning(fmt::format("{} is not a body point; its audio sources are not made.",
                                             static_cast<int>(entry.Point)),
                                 this);
        }
    }
    _audioSourcePoints.clear();
    _audioPointsData.clear();
    // Without any entry nothing is built, and every request plays nothing.
    if (entries.empty()) return;

    int count = 0;
    // The table reaches up to the highest configured index, so every entry's own slot exists when
    // the loop below looks it up.
    for (const AudioSourcePoint& entry : entries) count = std::max(count, BodyPointUtils::GetIndex(entry.Point) + 1);
    _audioPointsData.resize(count);
    for (int i = 0; i < count; ++i) {
        const auto own = std::find_if(entries.begin(), entries.end(), [i](const AudioSourcePoint& e) {
            return BodyPointUtils::GetIndex(e.Point) == i;
        });
        const AudioSourcePoint& entry = own != entries.end() ? *own : entries.front();
        const int slot = BodyPointUtils::GetIndex(entry.Point);
        // A slot with its own entry builds from it. Others use the first entry, sharing its slot
        // if that is already built and otherwise building a separate set on the same body point.
        // With entries for indices 1 and 3, in that order, slot 0 gets its own set made from entry
        // 1, slot 1 builds, slot 2 shares slot 1, and slot 3 builds.
        _audioPointsData[i] = _audioPointsData[slot] ? _audioPointsData[slot] : BuildPointData(character, entry);
    }
}

std::shared_ptr<CharacterAudioPlayer::AudioPointData> CharacterAudioPlayer::BuildPointData(
    ICharacter& character, const AudioSourcePoint& entry) const {
    auto data = std::make_shared<AudioPointData>();
    engine::SceneObject& object = character.GetTransformOfBodyPoint(entry.Point).GetSceneObject();
    const AudioManager* manager = AudioManager::Instance();
    engine::AudioMixerGroup* effects = manager ? manager->EffectsGroup() : nullptr;
    const auto make = [&](bool loop) {
        AudioSource* source = object.AddComponent<AudioSource>();
        source->SetOutputAudioMixerGroup(effects);
        source->SetPlayOnAwake(false);
        source->SetLoop(loop);
        source->SetSpatialize(true);
        source->SetSpatialBlend(1.0f);
        return engine::Ref<AudioSource>(source);
    };
    for (int i = 0; i < entry.SourcesCount; ++i) data->_sources.push_back(make(false));
    // A negative count becomes zero here; for the one-shot sources the loop above simply does not
    // run.
    int loops = std::max(entry.LoopSourcesCount, 0);
    if (loops > MAX_LOOP_SOURCES) {
        engine::Log::Warning(fmt::format("A body point takes at most {} loop sources; {} were asked for.",
                                         MAX_LOOP_SOURCES, loops),
                             this);
        loops = MAX_LOOP_SOURCES;
    }
    for (int i = 0; i < loops; ++i) data->_loopSources.push_back(make(true));
    // Kept parallel to the loop sources. Starting at -1 makes the first loop generation 0 and lets
    // no id match a source that has not played yet.
    data->_loopGenerations.assign(data->_loopSources.size(), -1);
    return data;
}

CharacterAudioPlayer::AudioPointData* CharacterAudioPlayer::GetPointData(BodyPoint point) const {
    if (_audioPointsData.empty()) return nullptr;
    // Indices past the end of the table use its last slot. The empty check above must come first,
    // or the upper bound would be -1.
    const int index = std::min(BodyPointUtils::GetIndex(point), static_cast<int>(_audioPointsData.size()) - 1);
    AudioPointData* data = _audioPointsData[index].get();
    return data ? data : _audioPointsData.front().get();
}

// ---------------------------------------------------------------- requests

void CharacterAudioPlayer::Play(AudioClip* clip, BodyPoint point, float volume, float pitch) {
    if (volume <= MIN_VOLUME) return;
    AudioPointData* data = GetPointData(point);
    AudioSource* source = data ? data->GetNextSource() : nullptr;
    if (!source) return;
    // PlayDelayed uses the same sources and leaves its volume on them, so it is reset to full here
    // and the requested volume goes to the one-shot alone.
    source->SetVolume(1.0f);
    source->SetPitch(pitch);
    source->PlayOneShot(clip, volume);
}

void CharacterAudioPlayer::PlayDelayed(AudioClip* clip, BodyPoint point, float delay, float volume, float pitch) {
    if (volume <= MIN_VOLUME) return;
    AudioPointData* data = GetPointData(point);
    AudioSource* source = data ? data->GetNextSource() : nullptr;
    if (!source) return;
    // The source may still be busy from an earlier turn; it is stopped before its clip is
    // replaced.
    source->Stop();
    source->SetClip(clip);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->PlayDelayed(delay);
}

int CharacterAudioPlayer::StartLoop(AudioClip* clip, BodyPoint point, float volume, float pitch, float duration) {
    if (volume <= MIN_VOLUME) return AudioManager::NULL_LOOP_ID;
    AudioManager* manager = AudioManager::Instance();
    AudioPointData* data = GetPointData(point);
    AudioSource* source = nullptr;
    if (!manager || !data || !data->TryGetNextFreeLoopSource(source)) return AudioManager::NULL_LOOP_ID;
    // Valid only after the successful call above, which has just moved the turn to the source it
    // returned.
    const int index = data->GetCurrentLoopIndex();
    source->SetKeepPlaying(true);
    source->SetClip(clip);
    source->SetPitch(pitch);
    // The volume is handed to the routine rather than set on the source here. If the routine does
    // not start, the keep-playing flag is taken back and the generation stays put, so no id is
    // used up.
    if (!StartRoutine(manager->C_PlayLoop(*source, volume, duration, false))) {
        source->SetKeepPlaying(false);
        return AudioManager::NULL_LOOP_ID;
    }
    int& generation = data->_loopGenerations[index];
    // Advanced only for a loop that really started, which makes older ids of this source stale.
    // The second loop source of the torso gives 101 first and 1101 next. The highest generation,
    // 2147482, still fits an int with 999 added.
    generation = generation >= MAX_GENERATION ? 0 : generation + 1;
    return generation * LOOP_ID_GENERATION_FACTOR + static_cast<int>(point) * LOOP_ID_POINT_FACTOR + index;
}

bool CharacterAudioPlayer::DecodeLoopId(int loopId, AudioPointData*& data, int& index, int& generation) const {
    if (loopId < 0) return false;
    // For 1101 this yields generation 1, then 1101 % 1000 / 100 = point 1, and index 1. The
    // outputs may be written even when the result is false, so callers must check it before using
    // them.
    generation = loopId / LOOP_ID_GENERATION_FACTOR;
    const int point = loopId % LOOP_ID_GENERATION_FACTOR / LOOP_ID_POINT_FACTOR;
    index = loopId % LOOP_ID_POINT_FACTOR;
    if (!IsBodyPoint(point)) return false;
    data = GetPointData(static_cast<BodyPoint>(point));
    // An older generation still decodes, so callers must compare it with the latest one
    // themselves. The index is checked before it is used on the generations.
    return data && index < static_cast<int>(data->_loopSources.size()) && generation <= data->_loopGenerations[index];
}

bool CharacterAudioPlayer::IsLoopPlaying(int loopId) const {
    AudioPointData* data = nullptr;
    int index = 0;
    int generation = 0;
    if (!DecodeLoopId(loopId, data, index, generation) || generation != data->_loopGenerations[index]) return false;
    const AudioSource* source = data->_loopSources[index].Get();
    return source && source->IsPlaying();
}

void CharacterAudioPlayer::StopLoop(int& loopId) {
    if (loopId < 0) return;
    AudioPointData* data = nullptr;
    int index = 0;
    int generation = 0;
    if (!DecodeLoopId(loopId, data, index, generation)) {
        engine::Log::Error(fmt::format("{0} is not a valid id.", loopId), this);
        return;
    }
    // Only the latest loop may clear the flag; a stale id would otherwise end a newer loop on the
    // same source. The source is not stopped outright, so it can go on sounding after the caller's
    // id has been reset.
    if (generation == data->_loopGenerations[index])
        if (AudioSource* source = data->_loopSources[index].Get()) source->SetKeepPlaying(false);
    loopId = AudioManager::NULL_LOOP_ID;
}

CAMPER_DEFINE_FIELDS(CharacterAudioPlayer)
