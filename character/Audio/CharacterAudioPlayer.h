#pragma once

#include <memory>
#include <vector>

#include "character/Audio/IAudioPlayer.h"
#include "character/Character/CharacterBehaviour.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"

// A character's own audio player: spatial sources on the body-point transforms, a few one-shot sources
// per point used in turn and a few loop sources per point whose loops the audio service fades.
//
// Loop ids: generation × 1000 + body point value × 100 + loop source index. The last three digits are the
// point and the source (the second loop source of the torso is 101, the first of the hands 800); the
// generation counts the loops a source has played, so a loop's first id is the plain point-and-index
// number and an id kept after its source went on to another loop reads as not playing and stops nothing.
class CharacterAudioPlayer : public CharacterBehaviour, public IAudioPlayer {
public:
    // How many sources one body point gets.
    struct AudioSourcePoint {
        CAMPER_RECORD(AudioSourcePoint, Point, SourcesCount, LoopSourcesCount)

        BodyPoint Point = BodyPoint::Head;
        // One-shot sources used in turn; a sound cuts in only when all of them are busy.
        int SourcesCount = 0;
        // Loop sources, at most 100 (the index takes two digits of a loop id).
        int LoopSourcesCount = 0;
    };

    // The sources built for one body point.
    class AudioPointData {
    public:
        // The next one-shot source in turn; null for a point without any.
        engine::AudioSource* GetNextSource();
        // The next loop source in turn, false (turn advanced all the same) when it still sounds or the
        // point has none.
        bool TryGetNextFreeLoopSource(engine::AudioSource*& source);
        const std::vector<engine::Ref<engine::AudioSource>>& GetAllSources() const { return _sources; }
        const std::vector<engine::Ref<engine::AudioSource>>& GetAllLoopSources() const { return _loopSources; }
        int GetCurrentLoopIndex() const { return _currentLoopIndex; }

    private:
        friend class CharacterAudioPlayer;
        std::vector<engine::Ref<engine::AudioSource>> _loopSources;
        std::vector<engine::Ref<engine::AudioSource>> _sources;
        int _currentLoopIndex = -1;
        int _currentIndex = -1;
        // Per loop source: the generation of its latest loop, -1 before the first.
        std::vector<int> _loopGenerations;
    };

    static constexpr float MIN_VOLUME = 0.01f;
    static constexpr int LOOP_ID_POINT_FACTOR = 100;
    static constexpr int LOOP_ID_GENERATION_FACTOR = 1000;

    CAMPER_FIELDS(CharacterAudioPlayer, CharacterBehaviour, _audioSourcePoints)

public:
    // A volume not above 0.01 plays nothing.
    void Play(engine::AudioClip* clip, BodyPoint point, float volume, float pitch) override;
    void PlayDelayed(engine::AudioClip* clip, BodyPoint point, float delay, float volume, float pitch) override;
    int StartLoop(engine::AudioClip* clip, BodyPoint point, float volume, float pitch, float duration) override;
    // True while the loop's source sounds, its fade-out included.
    bool IsLoopPlaying(int loopId) const override;
    // A stale id only becomes -1; a negative one is left alone.
    void StopLoop(int& loopId) override;

    void SetAudioSourcePoints(std::vector<AudioSourcePoint> points) { _audioSourcePoints = std::move(points); }
    // Per body-point index; empty before start or without configuration.
    const std::vector<std::shared_ptr<AudioPointData>>& PointsData() const { return _audioPointsData; }

protected:
    void OnBehaviourStart(ICharacter& character) override;

private:
    // The point's data, a point without its own falling back to the first slot; null when there is none.
    AudioPointData* GetPointData(BodyPoint point) const;
    // Finds the source a loop id names: false for an id never handed out.
    bool DecodeLoopId(int loopId, AudioPointData*& data, int& index, int& generation) const;
    std::shared_ptr<AudioPointData> BuildPointData(ICharacter& character, const AudioSourcePoint& entry) const;

    // Sources per body point; entries after the first for the same point are ignored, points without an
    // entry share (or copy) the first entry's. Dropped once the sources are built.
    std::vector<AudioSourcePoint> _audioSourcePoints;

    std::vector<std::shared_ptr<AudioPointData>> _audioPointsData;
};
