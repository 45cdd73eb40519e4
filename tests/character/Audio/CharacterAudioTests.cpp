/*
 * Checks how a character's sounds reach audio sources: through its own CharacterAudioPlayer,
 * through the audio service when it has none, and from damage to the hurt and heartbeat sounds.
 * The fixture adds clips and builds a player from a JSON template with the components a test
 * names, then steps the engine. Tests that look at real sources create the AudioManager before
 * they build the character, and read the result from the sources and the null audio backend. The
 * damage tests put a RecordingAudioPlayer in the player's place and compare the lines of calls it
 * wrote.
 */
#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/Audio/CharacterAudioPlayer.h"
#include "character/Audio/CharacterDamageAudio.h"
#include "character/Character/Player.h"
#include "character/Damage/HealthManager.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/NullAudioBackend.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "foundation/Audio/AudioManager.h"
#include "tests/support/ContentFolder.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::SceneObject;
using testing::ElementsAre;
using testing_support::EventRecorder;

namespace {

// An audio player that writes down what it is asked.
class RecordingAudioPlayer final : public SceneBehaviour, public IAudioPlayer {
public:
    EventRecorder rec;
    // Handed out for each StartLoop and never advanced, so a StopLoop(101) in the record names the
    // loop by this number.
    int nextLoopId = 101;

    // Records the body point by its number, 0 head, 1 torso, 2 feet, 3 legs and 4 hands in these
    // tests, and leaves volume and pitch out, so the expected lines do not depend on them.
    void Play(AudioClip* clip, BodyPoint point, float, float) override {
        rec.Record("Play", clip ? clip->Name() : "none", static_cast<int>(point));
    }
    void PlayDelayed(AudioClip* clip, BodyPoint point, float, float, float) override {
        rec.Record("PlayDelayed", clip ? clip->Name() : "none", static_cast<int>(point));
    }
    // The duration is written too, because it tells an endless loop, recorded as inf, from a timed
    // one.
    int StartLoop(AudioClip* clip, BodyPoint point, float, float, float duration) override {
        rec.Record("StartLoop", clip ? clip->Name() : "none", static_cast<int>(point), duration);
        return nextLoopId;
    }
    bool IsLoopPlaying(int) const override { return true; }
    void StopLoop(int& loopId) override {
        rec.Record("StopLoop", loopId);
        loopId = -1;
    }
};

}  // namespace

CAMPER_REGISTER_TYPE(RecordingAudioPlayer)

// A player with its four body objects, built from a template so clips can be named by path; a few
// clips of the test's own.
class CharacterAudioTest : public ContentFolderTest {
protected:
    CharacterAudioTest() {
        for (const auto& [name, length] : {std::pair{"Click", "0.08"}, std::pair{"Footstep", "0.35"},
                                           std::pair{"DoorClose", "0.9"}, std::pair{"CampfireLoop", "4"},
                                           std::pair{"EngineIdleLoop", "2.5"}})
            content.Resource(std::string("Audio/Clips/") + name,
                             std::string(R"({"$type": "AudioClip", "_length": )") + length + "}");
    }
    // `parts` are the components on the root after the player.
    SceneObject* Build(const std::string& parts) {
        // The counter goes on across tests, so each build registers its template under a name of
        // its own.
        const std::string name = "Tests/AudioPlayer" + std::to_string(++s_count);
        auto* made = engine::Resources::AddManual(name, std::make_unique<engine::Template>());
        // The comma goes in only when there are parts, or the component list would not parse. The
        // children's order fixes ChildAt: 0 head, 1 torso, 2 feet, 3 hands, so the hands' child
        // index differs from their body point 4.
        made->LoadFromJson(nlohmann::json::parse(R"({"root": {"name": "Player", "components": [
            {"$type": "Player", "_headTransform": {"object": "Head"}, "_torsoTransform": {"object": "Torso"},
             "_feetTransform": {"object": "Feet"}, "_handsTransform": {"object": "Hands"}})" +
                                                 (parts.empty() ? "" : ", " + parts) + R"(],
            "children": [{"name": "Head", "transform": {"position": [0, 1.7, 0]}}, {"name": "Torso", "transform": {"position": [0, 1.2, 0]}},
                         {"name": "Feet"}, {"name": "Hands", "transform": {"position": [0.3, 1.1, 0.4]}}]}})"));
        SceneObject* root = engine::Instantiate(*engine::Resources::Load<engine::Template>(name));
        Step();
        return root;
    }
    CharacterAudioPlayer& AudioPlayer(SceneObject* root) { return *root->GetComponent<CharacterAudioPlayer>(); }
    engine::NullAudioBackend& Null() const { return *engine::AudioSystem::Current().Null(); }
    AudioClip* Clip(const char* name) const {
        return engine::Resources::Load<AudioClip>(std::string("Audio/Clips/") + name);
    }

    static inline int s_count = 0;
};

TEST_F(CharacterAudioTest, SourcesAreBuiltOnTheBodyPointsAndPointsWithoutAnEntryShareTheFirst) {
    AudioManager::LoadOrCreateInstance();
    SceneObject* root = Build(R"({"$type": "CharacterAudioPlayer", "_audioSourcePoints": [
        {"Point": 0, "SourcesCount": 2, "LoopSourcesCount": 1}, {"Point": 2, "SourcesCount": 3}]})");
    const auto& data = AudioPlayer(root).PointsData();
    ASSERT_EQ(data.size(), 3u) << "up to the highest configured index, the feet's";
    EXPECT_EQ(data[1], data[0]) << "the torso shares the head's sources";
    ASSERT_EQ(data[0]->GetAllSources().size(), 2u);
    EXPECT_EQ(data[0]->GetAllLoopSources().size(), 1u);
    EXPECT_EQ(data[2]->GetAllSources().size(), 3u);
    EXPECT_TRUE(data[2]->GetAllLoopSources().empty());
    for (const auto& source : data[0]->GetAllSources()) {
        EXPECT_EQ(&source->GetSceneObject(), root->ChildAt(0));
        EXPECT_EQ(source->OutputAudioMixerGroup(), AudioManager::Instance()->EffectsGroup());
        EXPECT_FALSE(source->Loop());
        EXPECT_TRUE(source->Spatialize());
        EXPECT_FLOAT_EQ(source->SpatialBlend(), 1.0f);
        EXPECT_FALSE(source->PlayOnAwake());
    }
    EXPECT_TRUE(data[0]->GetAllLoopSources()[0]->Loop());
    EXPECT_EQ(&data[2]->GetAllSources()[0]->GetSceneObject(), root->ChildAt(2));

    // The hands (index 4) and legs (3) lie beyond the array and take its last slot, the feet's.
    AudioPlayer(root).Play(Clip("Click"), BodyPoint::Hands, 1.0f, 1.0f);
    EXPECT_TRUE(data[2]->GetAllSources()[0]->IsPlaying());
    EXPECT_EQ(AudioPlayer(root).StartLoop(Clip("Click"), BodyPoint::Legs, 1.0f, 1.0f, 1.0f), -1)
        << "the feet have no loop sources";
}

TEST_F(CharacterAudioTest, OneShotSourcesTakeTurnsAndQuietRequestsPlayNothing) {
    AudioManager::LoadOrCreateInstance();
    SceneObject* root = Build(R"({"$type": "CharacterAudioPlayer", "_audioSourcePoints": [
        {"Point": 2, "SourcesCount": 3, "LoopSourcesCount": 1}]})");
    CharacterAudioPlayer& player = AudioPlayer(root);
    const auto& sources = player.PointsData()[2]->GetAllSources();
    const auto oneShots = [&] {
        std::vector<size_t> counts;
        for (const auto& source : sources) counts.push_back(source->Voice().oneShots.size());
        return counts;
    };
    // Four plays over three sources go to 0, 1, 2 and 0 again, hence 2, 1, 1.
    for (int i = 0; i < 4; ++i) player.Play(Clip("Footstep"), BodyPoint::Feet, 0.5f, 1.2f);
    EXPECT_THAT(oneShots(), ElementsAre(2u, 1u, 1u));
    EXPECT_FLOAT_EQ(sources[0]->Pitch(), 1.2f);
    EXPECT_FLOAT_EQ(sources[0]->Volume(), 1.0f) << "the volume goes on the one-shot";
    EXPECT_FLOAT_EQ(Null().LastPlay()->volume, 0.5f);

    // A volume of 0.01 is too quiet to play. Such requests do not use up a turn either: the next
    // one still belongs to the second source, as the delayed clip below shows.
    player.Play(Clip("Footstep"), BodyPoint::Feet, 0.01f, 1.0f);
    player.PlayDelayed(Clip("Footstep"), BodyPoint::Feet, 0.2f, 0.01f, 1.0f);
    EXPECT_THAT(oneShots(), ElementsAre(2u, 1u, 1u));
    EXPECT_EQ(player.StartLoop(Clip("CampfireLoop"), BodyPoint::Feet, 0.01f, 1.0f, 5.0f), -1);

    // Delayed: the next source in turn (the second) is stopped and given the clip.
    player.PlayDelayed(Clip("DoorClose"), BodyPoint::Feet, 0.2f, 0.7f, 0.9f);
    EXPECT_EQ(sources[1]->Clip(), Clip("DoorClose"));
    EXPECT_TRUE(sources[1]->Voice().oneShots.empty());
    // Unlike an immediate play, a delayed one puts its volume on the source itself.
    EXPECT_FLOAT_EQ(sources[1]->Volume(), 0.7f);
}

TEST_F(CharacterAudioTest, EmptyConfigurationsAndPointsWithoutSourcesPlayNothing) {
    AudioManager::LoadOrCreateInstance();
    // The first has no points at all; the second has an entry for the torso that asks for no
    // sources.
    for (const char* config :
         {R"({"$type": "CharacterAudioPlayer"})",
          R"({"$type": "CharacterAudioPlayer", "_audioSourcePoints": [{"Point": 1}]})"}) {
        SceneObject* root = Build(config);
        CharacterAudioPlayer& player = AudioPlayer(root);
        const uint64_t before = Null().PlayCount() + Null().OneShotCount();
        player.Play(Clip("Click"), BodyPoint::Torso, 1.0f, 1.0f);
        player.PlayDelayed(Clip("Click"), BodyPoint::Head, 0.1f, 1.0f, 1.0f);
        EXPECT_EQ(player.StartLoop(Clip("Click"), BodyPoint::Torso, 1.0f, 1.0f, 1.0f), -1);
        // 100 would be source 0 of point 1, the torso, which has no loop source here.
        EXPECT_FALSE(player.IsLoopPlaying(100));
        int id = 100;
        player.StopLoop(id);
        EXPECT_EQ(id, 100) << "no such loop: logged, left alone";
        Step();
        EXPECT_EQ(Null().PlayCount() + Null().OneShotCount(), before) << config;
        SceneObject::DestroyImmediate(root);
    }
}

TEST_F(CharacterAudioTest, LoopIdsNameThePointAndSourceAndStaleIdsDoNothing) {
    AudioManager::LoadOrCreateInstance();
    SceneObject* root = Build(R"({"$type": "CharacterAudioPlayer", "_audioSourcePoints": [
        {"Point": 2, "LoopSourcesCount": 5}, {"Point": 0, "LoopSourcesCount": 1}]})");
    CharacterAudioPlayer& player = AudioPlayer(root);
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(player.StartLoop(Clip("CampfireLoop"), BodyPoint::Feet, 0.8f, 1.0f,
                                                              AudioManager::INFINITE_DURATION));
    // An id is generation * 1000 + point * 100 + source. The feet are point 2 and the generation
    // starts at 0, so the five sources give 200 to 204.
    EXPECT_THAT(ids, ElementsAre(200, 201, 202, 203, 204));
    AudioSource& fifth = *player.PointsData()[2]->GetAllLoopSources()[4];
    // The sixth request comes round to source 0, which still plays without end; it is refused
    // rather than cutting the running loop off.
    EXPECT_EQ(player.StartLoop(Clip("CampfireLoop"), BodyPoint::Feet, 0.8f, 1.0f, 1.0f), -1)
        << "the first source in turn is still busy";
    Step(60);
    EXPECT_TRUE(player.IsLoopPlaying(204));
    EXPECT_FLOAT_EQ(fifth.Volume(), 0.8f);

    int id = 204;
    player.StopLoop(id);
    // The id is cleared at once although the loop is still fading, so the checks below use the
    // number 204.
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(fifth.KeepPlaying());
    Step(5);
    EXPECT_TRUE(player.IsLoopPlaying(204)) << "still fading out";
    Step(60);
    EXPECT_FALSE(player.IsLoopPlaying(204));
    EXPECT_TRUE(player.IsLoopPlaying(203)) << "the others hold";

    // The head's only loop source, stopped and started again: the old id goes stale.
    int first = player.StartLoop(Clip("EngineIdleLoop"), BodyPoint::Head, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(first, 0);
    // A duration of 0 lets the loop end by itself; the steps give it time to fade, so the source
    // is free for the next start.
    Step(60);
    const int second = player.StartLoop(Clip("EngineIdleLoop"), BodyPoint::Head, 1.0f, 1.0f,
                                        AudioManager::INFINITE_DURATION);
    EXPECT_EQ(second, 1000) << "generation 1 of point 0, source 0";
    EXPECT_FALSE(player.IsLoopPlaying(first));
    // A stale id is cleared like a live one, but the source, now in generation 1, plays on.
    player.StopLoop(first);
    EXPECT_EQ(first, -1);
    EXPECT_TRUE(player.PointsData()[0]->GetAllLoopSources()[0]->KeepPlaying()) << "the stale id stopped nothing";
    EXPECT_TRUE(player.IsLoopPlaying(second));

    // So that the errors counted below come from the three ids alone.
    log.Clear();
    // Each fails on another part: 2000 is a generation point 0 has not reached, 300 a point beyond
    // the feet's slot, 205 a sixth source where the feet have five.
    for (int never : {2000, 300, 205}) {
        int copy = never;
        player.StopLoop(copy);
        EXPECT_EQ(copy, never) << "never handed out";
        EXPECT_FALSE(player.IsLoopPlaying(never));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    int none = -1;
    player.StopLoop(none);
    EXPECT_EQ(none, -1);
}

TEST_F(CharacterAudioTest, ACharacterWithoutAnAudioPlayerPlaysThroughTheAudioService) {
    AudioManager& manager = (AudioManager::LoadOrCreateInstance(), *AudioManager::Instance());
    SceneObject* root = Build("");
    IAudioPlayer& player = root->GetComponent<Player>()->AudioPlayer();
    player.Play(Clip("Click"), BodyPoint::Hands, 0.6f, 1.0f);
    ASSERT_NE(Null().LastPlay(), nullptr);
    EXPECT_EQ(Null().LastPlay()->position, glm::vec3(0.3f, 1.1f, 0.4f));
    EXPECT_FLOAT_EQ(Null().LastPlay()->volume, 0.6f);

    player.PlayDelayed(Clip("DoorClose"), BodyPoint::Head, 0.1f, 1.0f, 1.0f);
    // The source is hung under the head, so a delayed sound follows it instead of staying where it
    // was asked for.
    EXPECT_EQ(manager.AudioSources3D()[1]->GetTransform().Parent(), &root->ChildAt(0)->GetTransform());

    int id = player.StartLoop(Clip("CampfireLoop"), BodyPoint::Torso, 1.0f, 1.0f, AudioManager::INFINITE_DURATION);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(player.IsLoopPlaying(id));
    // The service has ids of its own: the remainder by 4 is the index of the loop source.
    EXPECT_EQ(manager.LoopAudioSources()[id % 4]->GetTransform().Parent(), &root->ChildAt(1)->GetTransform());
    player.StopLoop(id);
    EXPECT_EQ(id, -1);
}

// ---------------------------------------------------------------- damage audio

class CharacterDamageAudioTest : public CharacterAudioTest {
protected:
    // Damage type 6, Fire in the tests, has a clip of its own; a type without an entry, such as
    // Cut, falls back on Click. The heartbeat has a third clip, so the recorded name tells which
    // sound was asked for.
    SceneObject* BuildWithHealth(bool withHealth = true) {
        return Build(std::string(withHealth ? R"({"$type": "HealthManager"}, )" : "") +
                     R"({"$type": "RecordingAudioPlayer"}, {"$type": "CharacterDamageAudio",
            "_damageAudio": {"_clips": ["Audio/Clips/Click"]},
            "_damageTypeAudio": [{"Type": 6, "Audio": {"_clips": ["Audio/Clips/CampfireLoop"]}}],
            "_heartbeatAudio": {"_clips": ["Audio/Clips/EngineIdleLoop"]}})");
    }
};

TEST_F(CharacterDamageAudioTest, HurtSoundsAboveTheThresholdAndOneHeartbeatWhileHealthIsLow) {
    SceneObject* root = BuildWithHealth();
    auto& health = *root->GetComponent<HealthManager>();
    auto& audio = *root->GetComponent<CharacterDamageAudio>();
    EventRecorder& rec = root->GetComponent<RecordingAudioPlayer>()->rec;

    // Health starts at 100 and goes to 85, 69 and 53 with these three hits. The first is exactly
    // at the threshold and makes no sound.
    health.ReceiveDamage(15.0f);
    EXPECT_TRUE(rec.Lines().empty()) << "15 is not above the threshold";
    health.ReceiveDamage(16.0f, DamageArgs(DamageType::Fire));
    health.ReceiveDamage(16.0f, DamageArgs(DamageType::Cut));
    EXPECT_THAT(rec.Lines(), ElementsAre("Play(CampfireLoop,1)", "Play(Click,1)"));
    rec.Clear();

    // 43.5 is above the damage threshold and 9.5 below the health threshold, so one hit brings the
    // hurt sound and then the heartbeat.
    health.ReceiveDamage(43.5f);  // 9.5 left
    EXPECT_THAT(rec.Lines(), ElementsAre("Play(Click,1)", "StartLoop(EngineIdleLoop,1,inf)"));
    EXPECT_EQ(audio.HeartbeatLoopId(), 101);
    // Down to 8.5, then up to 10. The small hit is too weak for a hurt sound, and the heartbeat
    // already running is not started again.
    health.ReceiveDamage(1.0f);
    health.RestoreHealth(1.5f);  // 10: not above the threshold
    EXPECT_EQ(rec.Count("StartLoop(EngineIdleLoop,1,inf)"), 1u);
    EXPECT_EQ(rec.Lines().back(), "StartLoop(EngineIdleLoop,1,inf)") << "healing to 10 keeps it";
    // 10.5 is above the threshold, so the loop is stopped under the id the recorder gave.
    health.RestoreHealth(0.5f);
    EXPECT_EQ(rec.Lines().back(), "StopLoop(101)");
    EXPECT_EQ(audio.HeartbeatLoopId(), -1);
}

TEST_F(CharacterDamageAudioTest, ACharacterWithoutAHealthManagerIsLeftAlone) {
    // Before the build, so an error logged while the character starts up counts as well.
    log.Clear();
    SceneObject* root = BuildWithHealth(false);
    auto* audio = root->GetComponent<CharacterDamageAudio>();
    audio->SetEnabled(false);
    audio->SetEnabled(true);
    EXPECT_TRUE(root->GetComponent<RecordingAudioPlayer>()->rec.Lines().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
