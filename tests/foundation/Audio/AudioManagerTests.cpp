/*
 * Puts the audio manager through start-up, one-shot plays, loops and volume options, and checks
 * what reaches a null backend that logs plays. A typical test loads the manager, asks it for a
 * sound, advances time with Step in frames of DT, then reads the backend's log and the state of
 * the pooled source. Pools hand out their sources in a fixed turn, so counting calls tells which
 * source a sound landed on, and the order of plays within a test matters. The volume tests add the
 * user options, whose values end up as decibels in the mixer.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/NullAudioBackend.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Runtime.h"
#include "foundation/Audio/AudioDataSO.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Options/AudioOptions.h"
#include "foundation/Options/UserOptionsUtility.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_support::EngineTest;

namespace {

// Sixteenths of a second: the half-second fade of an endless loop takes exactly eight frames.
constexpr float DT = 0.0625f;

}  // namespace

// The shipped manager asset with its mixer, unless a test makes the manager fresh.
class AudioManagerTest : public EngineTest {
protected:
    // Ten clips of one second, 16 frames each at DT. That is one more than the nine spatial
    // sources, so a test can go once round that pool and tell by name which play landed where.
    void SetUp() override {
        for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})
            clips.push_back(AudioClip::Create(name, 1.0f));
        hum = AudioClip::Create("Hum", 2.0f);
    }
    // The reference is to the manager's single instance, so it stays good when start-up runs
    // again, even after the managers' root and the runtime component are gone.
    AudioManager& Load() {
        AudioManager::LoadOrCreateInstance();
        return *AudioManager::Instance();
    }
    NullAudioBackend& Null() const { return *AudioSystem::Current().Null(); }
    // The spatial and loop sources hang here while they are not lent to an object, so this is the
    // parent to expect once a lent source is back. It goes through the runtime component, so the
    // manager has to be loaded first.
    Transform& Home() const { return AudioManager::Instance()->GetRuntimeComponent()->GetTransform(); }
    // A slot whose source was destroyed along with the object it was lent to reads as "(gone)"
    // instead of being dereferenced.
    static std::vector<std::string> Names(const std::vector<Ref<AudioSource>>& pool) {
        std::vector<std::string> names;
        for (const auto& source : pool) names.push_back(source ? source->GetSceneObject().Name() : "(gone)");
        return names;
    }

    // The fixture owns the clips and the tests pass raw pointers to the manager, so the clips live
    // through the whole test body.
    std::vector<std::unique_ptr<AudioClip>> clips;
    std::unique_ptr<AudioClip> hum;
};

// ---------------------------------------------------------------- start-up and pools

TEST_F(AudioManagerTest, StartUpMakesTheRuntimeObjectAndFourPoolsOnce) {
    AudioManager& manager = Load();
    AudioManager::RuntimeComponent* runtimeComponent = manager.GetRuntimeComponent();
    ASSERT_NE(runtimeComponent, nullptr);
    EXPECT_EQ(runtimeComponent->Name(), "AudioRuntimeComponent");
    EXPECT_EQ(runtimeComponent->GetTransform().Parent(), &Manager<>::GetManagersRoot()->GetTransform());
    ASSERT_NE(manager.AudioMixer(), nullptr);
    EXPECT_EQ(manager.AudioMixer()->Name(), "MainMixer");
    EXPECT_EQ(manager.DefaultSnapshot()->Name(), "Default");
    EXPECT_EQ(manager.UIGroup()->Name(), "UI");

    EXPECT_EQ(Names(manager.AudioSources3D()), std::vector<std::string>(9, "3D Audio Source"));
    // The 2D and UI sources are components of the runtime object itself and so report its name.
    // The spatial and loop sources need a place of their own and sit on separate objects.
    EXPECT_EQ(Names(manager.AudioSources2D()), std::vector<std::string>(4, "AudioRuntimeComponent"));
    EXPECT_EQ(Names(manager.LoopAudioSources()), std::vector<std::string>(4, "Loop Audio Source"));
    EXPECT_EQ(Names(manager.UIAudioSources()), std::vector<std::string>(6, "AudioRuntimeComponent"));
    struct Pool {
        const std::vector<Ref<AudioSource>>& sources;
        AudioMixerGroup* group;
        bool spatial;
        bool loop;
    };
    for (const Pool& pool : {Pool{manager.AudioSources3D(), manager.EffectsGroup(), true, false},
                             Pool{manager.AudioSources2D(), manager.EffectsGroup(), false, false},
                             Pool{manager.LoopAudioSources(), manager.EffectsGroup(), true, true},
                             Pool{manager.UIAudioSources(), manager.UIGroup(), false, false}})
        for (const auto& source : pool.sources) {
            EXPECT_EQ(source->OutputAudioMixerGroup(), pool.group);
            EXPECT_EQ(source->Spatialize(), pool.spatial);
            EXPECT_FLOAT_EQ(source->SpatialBlend(), pool.spatial ? 1.0f : 0.0f);
            EXPECT_EQ(source->Loop(), pool.loop);
            EXPECT_FALSE(source->PlayOnAwake());
            EXPECT_FLOAT_EQ(source->MinDistance(), 2.0f);
        }

    // A second start-up has to find the runtime object it already made; another one would show up
    // as a second child of the managers' root.
    AudioManager::LoadOrCreateInstance();
    EXPECT_EQ(manager.GetRuntimeComponent(), runtimeComponent);
    EXPECT_EQ(Manager<>::GetManagersRoot()->ChildCount(), 1u);
    EXPECT_TRUE(log.Entries().empty()) << "the shipped audio content reads cleanly";
}

TEST_F(AudioManagerTest, TheShippedSharedSoundsReadCleanly) {
    const auto sounds = Resources::LoadAll<AudioDataSO>("Audio/Data");
    // Without this an empty folder would pass, because the loop below would have nothing to check.
    EXPECT_FALSE(sounds.empty());
    for (AudioDataSO* sound : sounds) {
        ASSERT_FALSE(sound->Clips().empty()) << sound->ResourcePath();
        for (const auto& clip : sound->Clips()) EXPECT_GT(clip->Length(), 0.0f) << sound->ResourcePath();
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AudioManagerTest, AfterTheManagersRootIsGoneStartUpMakesEverythingAgainAndOldLoopIdsStayStale) {
    AudioManager& manager = Load();
    int old = -1;
    // The first loop gets id 0. After the rebuild the same source index gets 4, which is
    // generation 1 times four sources plus index 0, so the count of generations outlives the
    // runtime object and a caller still holding 0 cannot mistake the new loop for its own.
    manager.StartLoop(old, hum.get(), glm::vec3(0));
    Manager<>::Reload();
    EXPECT_EQ(manager.GetRuntimeComponent(), nullptr);
    AudioManager::LoadOrCreateInstance();
    ASSERT_NE(manager.GetRuntimeComponent(), nullptr);
    EXPECT_EQ(manager.AudioSources3D().size(), 9u);
    EXPECT_TRUE(manager.AudioSources3D()[0]);
    // Asked again after the new loop has started: here no loop runs at all, while later source 0
    // is busy under another id.
    EXPECT_FALSE(manager.IsLoopPlaying(old));
    int next = -1;
    manager.StartLoop(next, hum.get(), glm::vec3(0));
    EXPECT_EQ(next, 4);
    EXPECT_FALSE(manager.IsLoopPlaying(old));
}

TEST_F(AudioManagerTest, EachPoolHandsOutItsSourcesInTurnWhateverTheyAreDoing) {
    AudioManager& manager = Load();
    // Ten plays on nine sources: the play with i = 9 lands on index 9 % 9 = 0 and replaces "A",
    // which is the one stop the backend counts.
    for (int i = 0; i < 10; ++i) manager.PlayClipAtPoint(clips[i].get(), glm::vec3(i, 0, 0));
    const auto& spatial = manager.AudioSources3D();
    EXPECT_EQ(spatial[0]->Clip()->Name(), "J") << "the tenth play cuts the first one off";
    EXPECT_EQ(spatial[0]->GetTransform().Position(), glm::vec3(9, 0, 0));
    EXPECT_EQ(spatial[1]->Clip()->Name(), "B");
    EXPECT_EQ(Null().StopCount(), 1u);

    // Four 2D sources, so the fifth clip, "E", is back on the first while the fourth keeps "D".
    for (int i = 0; i < 5; ++i) manager.PlayClip2D(clips[i].get(), 0.5f, 1.5f);
    EXPECT_EQ(manager.AudioSources2D()[0]->Clip()->Name(), "E");
    EXPECT_FLOAT_EQ(manager.AudioSources2D()[0]->Pitch(), 1.5f);
    EXPECT_EQ(manager.AudioSources2D()[3]->Clip()->Name(), "D");

    // The seventh clip returns to the first of six sources without cutting off the earlier one.
    // The 0.25 belongs to the single play, so the source's own volume stays at 1, while the pitch
    // is set on the source and holds for what it plays.
    for (int i = 0; i < 7; ++i) manager.PlayUIClip(clips[i].get(), 0.25f, 1.25f);
    const AudioSource& firstUI = *manager.UIAudioSources()[0];
    EXPECT_EQ(firstUI.Voice().oneShots.size(), 2u) << "interface clicks stack on the same source";
    EXPECT_EQ(firstUI.Clip(), nullptr);
    EXPECT_FLOAT_EQ(firstUI.Volume(), 1.0f);
    EXPECT_FLOAT_EQ(firstUI.Pitch(), 1.25f);
    ASSERT_NE(Null().LastPlay(), nullptr);
    EXPECT_EQ(Null().LastPlay()->group, "UI");
    EXPECT_FLOAT_EQ(Null().LastPlay()->volume, 0.25f);
    // 10 spatial, 5 flat and 7 interface plays.
    EXPECT_EQ(Null().PlayCount(), 22u);
}

TEST_F(AudioManagerTest, DelayedPlaysSoundWhenTheirDelayIsOver) {
    AudioManager& manager = Load();
    manager.PlayClipAtPositionDelayed(clips[0].get(), {1, 2, 3}, 0.5f, 0.5f);
    manager.PlayClip2DDelayed(clips[1].get(), 0.5f);
    manager.PlayUIClipDelayed(clips[2].get(), 0.5f, 0.75f);
    // Half a second is eight frames of 0.0625, so seven frames leave the log empty and the eighth
    // starts the three sounds together.
    Step(7, DT);
    EXPECT_EQ(Null().PlayCount(), 0u);
    Step(1, DT);
    auto plays = Null().Plays();
    ASSERT_EQ(plays.size(), 3u);
    // The three start in the same frame, so they are sorted by clip name rather than relying on
    // their order: A is the positioned play, B the flat one, C the interface one.
    std::sort(plays.begin(), plays.end(), [](const auto& a, const auto& b) { return a.clip < b.clip; });
    EXPECT_EQ(plays[0].position, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_EQ(plays[1].group, "Effects");
    EXPECT_EQ(plays[2].group, "UI");
    EXPECT_FLOAT_EQ(plays[2].volume, 0.75f);
    for (const auto& play : plays) EXPECT_DOUBLE_EQ(play.time, 0.5);
}

TEST_F(AudioManagerTest, ASourceLentToAnObjectFollowsItAndComesBackOnceItsSoundIsOver) {
    AudioManager& manager = Load();
    SceneObject* van = SceneObject::Create("Van");
    van->GetTransform().SetPosition({10, 0, 0});
    // The source is lent at the call, not at the start of the sound, so it is the van's child
    // during the delay as well. The delay is four frames and the van moves after two, so the sound
    // has to start at x = 20, not at the 10 of the call.
    manager.PlayClipAtTransformDelayed(clips[0].get(), van->GetTransform(), 0.25f);
    AudioSource& source = *manager.AudioSources3D()[0];
    EXPECT_EQ(source.GetTransform().Parent(), &van->GetTransform());
    EXPECT_EQ(source.GetTransform().Position(), glm::vec3(10, 0, 0));
    Step(2, DT);
    van->GetTransform().SetPosition({20, 0, 0});
    Step(2, DT);
    ASSERT_NE(Null().LastPlay(), nullptr);
    EXPECT_EQ(Null().LastPlay()->position, glm::vec3(20, 0, 0));

    // The one-second clip lasts 16 frames; one more leaves the manager time to see that it is over
    // and take the source back.
    Step(17, DT);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetTransform().Parent(), &Home());
    // Coming back changes the parent but keeps the world position, so the source stays at x = 20,
    // where the van was during the loan.
    van->GetTransform().SetPosition({30, 0, 0});
    EXPECT_EQ(source.GetTransform().Position(), glm::vec3(20, 0, 0)) << "no longer follows the van";
}

TEST_F(AudioManagerTest, ALentSourceHandedOutAgainLeavesTheObjectItWasLentTo) {
    AudioManager& manager = Load();
    SceneObject* van = SceneObject::Create("Van");
    SceneObject* cart = SceneObject::Create("Cart");
    const AudioSource& first = *manager.AudioSources3D()[0];
    manager.PlayClipAtTransformDelayed(clips[0].get(), van->GetTransform(), 0.0f);
    // Eight plays use up sources 1 to 8, so the next call gets source 0 again, which is still the
    // van's child.
    for (int i = 0; i < 8; ++i) manager.PlayClipAtPoint(clips[1].get(), glm::vec3(0));
    manager.PlayClipAtTransformDelayed(clips[2].get(), cart->GetTransform(), 0.0f);
    EXPECT_EQ(first.GetTransform().Parent(), &cart->GetTransform());
    EXPECT_EQ(van->ChildCount(), 0u);
    // The turn now stands at source 1, so it takes nine plays to come round to source 0 and pull
    // it off the cart.
    for (int i = 0; i < 9; ++i) manager.PlayClipAtPoint(clips[3].get(), glm::vec3(0));
    EXPECT_EQ(first.GetTransform().Parent(), &Home());
    EXPECT_EQ(cart->ChildCount(), 0u);
}

TEST_F(AudioManagerTest, ASourceLentToADyingObjectPlaysOnAtItsPlaceOrIsReplacedWhenItDiedWithIt) {
    AudioManager& manager = Load();
    SceneObject* bird = SceneObject::Create("Bird");
    bird->GetTransform().SetPosition({0, 5, 0});
    manager.PlayClipAtTransformDelayed(clips[0].get(), bird->GetTransform(), 0.0f);
    // Destroy is deferred, which gives the manager time to take the source back before the object
    // goes. DestroyImmediate, used for the moth below, removes the object and its children on the
    // spot, so there the source dies too and its slot has to be filled again.
    Object::Destroy(bird);
    Step(1, DT);
    AudioSource* kept = manager.AudioSources3D()[0].Get();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->IsPlaying());
    EXPECT_EQ(kept->GetTransform().Parent(), &Home());
    EXPECT_EQ(kept->GetTransform().Position(), glm::vec3(0, 5, 0));

    SceneObject* moth = SceneObject::Create("Moth");
    manager.PlayClipAtTransformDelayed(clips[1].get(), moth->GetTransform(), 0.0f);
    Object::DestroyImmediate(moth);
    EXPECT_FALSE(manager.AudioSources3D()[1]) << "the source went with the object";
    // The turn stands at source 2: seven plays reach source 8, the eighth takes 0 and the ninth
    // finds slot 1 empty and gets a new source for it.
    for (int i = 0; i < 9; ++i) manager.PlayClipAtPoint(clips[2].get(), glm::vec3(0));
    ASSERT_TRUE(manager.AudioSources3D()[1]);
    EXPECT_EQ(manager.AudioSources3D()[1]->Name(), "Parented Audio Source");
    EXPECT_TRUE(manager.AudioSources3D()[1]->IsPlaying());
    EXPECT_EQ(manager.AudioSources3D()[0].Get(), kept);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioManagerTest, SoundsOnAnObjectStartAndStayWhereTheObjectIsAsItMoves) {
    AudioManager& manager = Load();
    // A part of a moving object: the sound goes by the part's world position, not its parent's.
    SceneObject* van = SceneObject::Create("Van");
    SceneObject* exhaust = SceneObject::Create("Exhaust", &van->GetTransform());
    exhaust->GetTransform().SetLocalPosition({0, 0, -2});
    manager.PlayClipAtTransformDelayed(clips[0].get(), exhaust->GetTransform(), 0.25f);
    const int loop = manager.StartLoopAtTransform(hum.get(), exhaust->GetTransform());
    const AudioSource& delayed = *manager.AudioSources3D()[0];
    // A loop id is the generation times the pool size plus the source index, so the remainder by
    // four finds the source.
    const AudioSource& looped = *manager.LoopAudioSources()[loop % 4];
    ASSERT_NE(Null().LastPlay(), nullptr);
    EXPECT_EQ(Null().LastPlay()->position, glm::vec3(0, 0, -2)) << "the loop starts at once, at the part";

    // Driven away between the call and the delayed start: it starts where the part is then.
    for (int frame = 0; frame < 4; ++frame) {
        // The 0.25 second delay is four frames. In the fourth the van is at z = 40 and the
        // exhaust, 2 behind it, at 38.
        van->GetTransform().SetPosition({0, 0, 10.0f * (frame + 1)});
        Step(1, DT);
    }
    ASSERT_EQ(Null().PlaysOf("A"), 1u);
    EXPECT_EQ(Null().LastPlay()->clip, "A");
    EXPECT_EQ(Null().LastPlay()->position, glm::vec3(0, 0, 38));

    // And both follow it while they play.
    van->GetTransform().SetPosition({5, 0, 0});
    // A quarter turn about y swings the part's offset from (0, 0, -2) to (-2, 0, 0), which puts it
    // at x = 5 - 2 = 3. Turning the van shows that the sources follow the part and not just the
    // van's shift.
    van->GetTransform().SetEulerAngles({0, 90, 0});
    Step(1, DT);
    EXPECT_TRUE(delayed.IsPlaying());
    EXPECT_TRUE(manager.IsLoopPlaying(loop));
    for (const AudioSource* source : {&delayed, &looped}) {
        const glm::vec3 at = source->GetTransform().Position();
        EXPECT_NEAR(at.x, 3.0f, 1e-4f);
        EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    }
}

// Destroys its object in the chosen hook of the chosen frame; made after the audio manager, so its
// hooks run after the manager's own.
class Wrecker final : public Behaviour {
public:
    enum class When { Update, LateUpdate, Routine };
    // A routine is started at once, while the other two choices only leave a mark for the matching
    // hook to find when it next runs.
    void Arm(When when) {
        if (when == When::Routine)
            StartRoutine([](Wrecker* self) -> Routine {
                // The object comes in as a parameter, which is copied into the coroutine's frame.
                // A capture would live in the lambda, a temporary that is gone by the time the
                // routine resumes.
                co_await NextFrame();
                Object::Destroy(&self->GetSceneObject());
            }(this));
        else
            _when = when;
    }

protected:
    void OnUpdate() override { Wreck(When::Update); }
    void OnLateUpdate() override { Wreck(When::LateUpdate); }

private:
    void Wreck(When now) {
        // Before Arm the optional is empty and equals neither hook, so the object lives on.
        if (_when == now) Object::Destroy(&GetSceneObject());
    }
    std::optional<When> _when;
};

TEST_F(AudioManagerTest, AnObjectDestroyedAnywhereInTheFrameLeavesItsOneShotPlayingWhereItWasAndEndsItsLoop) {
    AudioManager& manager = Load();
    struct Case {
        const char* label;
        Wrecker::When when;
        float delay;
    };
    // A delay of 0.5 is eight frames, and the object is gone by the fourth, so in the first three
    // cases the sound has not begun when it loses its object.
    const Case cases[] = {
        {"in an update, while the sound waits", Wrecker::When::Update, 0.5f},
        {"in a late update, while the sound waits", Wrecker::When::LateUpdate, 0.5f},
        {"from a routine, while the sound waits", Wrecker::When::Routine, 0.5f},
        {"in a late update, while the sound plays", Wrecker::When::LateUpdate, 0.0f},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        // Plays of "A" are counted per case, so the log has to start empty each time.
        Null().ClearLog();
        SceneObject* crate = SceneObject::Create("Crate");
        crate->GetTransform().SetPosition({7, 1, 0});
        auto* wrecker = crate->AddComponent<Wrecker>();
        manager.PlayClipAtTransformDelayed(clips[0].get(), crate->GetTransform(), c.delay);
        const int loop = manager.StartLoopAtTransform(hum.get(), crate->GetTransform());
        Step(2, DT);
        wrecker->Arm(c.when);
        Step(2, DT);

        // A case makes just one spatial play, so case i gets source i. This holds while there are
        // no more cases than the nine sources.
        AudioSource* oneShot = manager.AudioSources3D()[i].Get();
        ASSERT_NE(oneShot, nullptr) << "the source went with the object";
        EXPECT_EQ(oneShot->GetTransform().Parent(), &Home());
        EXPECT_EQ(oneShot->GetTransform().Position(), glm::vec3(7, 1, 0));
        // A source counts as playing while it waits out its delay, so this holds for the waiting
        // cases too.
        EXPECT_TRUE(oneShot->IsPlaying());
        // Makes ten frames since the call, two more than the longest delay.
        Step(6, DT);
        ASSERT_EQ(Null().PlaysOf("A"), 1u) << "a waiting sound still starts";
        for (const auto& play : Null().Plays()) {
            if (play.clip == "A") {
                EXPECT_EQ(play.position, glm::vec3(7, 1, 0));
            }
        }

        const AudioSource* looped = manager.LoopAudioSources()[loop % 4].Get();
        ASSERT_NE(looped, nullptr);
        // A one-shot ends by itself and may play on where the object was. An endless loop would
        // sound there for good, so it stops with its object.
        EXPECT_FALSE(manager.IsLoopPlaying(loop));
        EXPECT_FALSE(looped->IsPlaying());
        EXPECT_EQ(looped->GetTransform().Parent(), &Home());
    }
    // Twenty frames are more than the 16 of a clip, so the last sounds run out and the routines
    // that look after lent sources can end.
    Step(20, DT);
    EXPECT_EQ(manager.GetRuntimeComponent()->RunningRoutineCount(), 0u) << "nothing is lent any more";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioManagerTest, AManagerMadeWithoutContentStillPlaysIntoNoGroup) {
    // Makes a bare manager instead of reading the shipped asset, so there is no mixer and no group
    // to route to. Pools and plays have to work all the same.
    AudioManager::CreateInstance();
    AudioManager& manager = *AudioManager::Instance();
    EXPECT_EQ(manager.AudioMixer(), nullptr);
    EXPECT_EQ(manager.AudioSources3D().size(), 9u);
    manager.PlayClipAtPoint(clips[0].get(), {1, 1, 1});
    manager.PlayUIClip(clips[1].get());
    int loop = 0;
    manager.StartLoop(loop, hum.get(), glm::vec3(0));
    EXPECT_EQ(loop, 0);
    ASSERT_EQ(Null().Plays().size(), 3u);
    for (const auto& play : Null().Plays()) EXPECT_EQ(play.group, "");
    // With no mixer there is no parameter to write, so the change has to pass without effect and
    // leave the master volume unset.
    AudioOptions::Instance()->MasterVolume().SetValue(0.5f);
    EXPECT_FALSE(manager.MixerParameters().GetFloat(AudioManager::MASTER_VOLUME_KEY).has_value());
}

TEST_F(AudioManagerTest, PoolSizesBelowOneAreTakenAsOne) {
    // The counts have to be in place before Load, because start-up builds the pools from them.
    AudioManager::LoadInstance()->LoadFromJson({{"_3dAudioSourceCount", 0}, {"_loopAudioSourceCount", -2}});
    AudioManager& manager = Load();
    EXPECT_EQ(manager.AudioSources3D().size(), 1u);
    EXPECT_EQ(manager.LoopAudioSources().size(), 1u);
    EXPECT_TRUE(log.Contains("The audio manager's spatial pool needs at least one source; it gets one.",
                             LogLevel::Warning));
    manager.PlayClipAtPoint(clips[0].get(), glm::vec3(0));
    manager.PlayClipAtPoint(clips[1].get(), glm::vec3(0));
    EXPECT_EQ(manager.AudioSources3D()[0]->Clip()->Name(), "B");
}

// ---------------------------------------------------------------- loops

TEST_F(AudioManagerTest, AnEndlessLoopFadesInHoldsUntilStoppedAndFadesOut) {
    AudioManager& manager = Load();
    // StartLoop overwrites whatever the variable held; the odd start value shows that the 0 came
    // from the call.
    int id = -5;
    manager.StartLoop(id, hum.get(), {4, 0, 0}, true, 0.8f, 1.1f);
    ASSERT_EQ(id, 0);
    AudioSource& source = *manager.LoopAudioSources()[0];
    EXPECT_EQ(source.GetTransform().Position(), glm::vec3(4, 0, 0));
    EXPECT_FLOAT_EQ(source.Pitch(), 1.1f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.0f);
    // Four of the eight fade frames give half of 0.8.
    Step(4, DT);
    EXPECT_FLOAT_EQ(source.Volume(), 0.4f);
    Step(4, DT);
    EXPECT_FLOAT_EQ(source.Volume(), 0.8f);
    // 100 frames are 6.25 seconds, more than three times the two-second clip, so the source has to
    // repeat to be still playing.
    Step(100, DT);
    EXPECT_TRUE(manager.IsLoopPlaying(id));
    EXPECT_TRUE(source.IsPlaying());

    // The loop counts as ended and the caller's id is cleared at once, but the source sounds on
    // until the fade is done. That is why IsLoopPlaying and IsPlaying differ for the next frames.
    manager.StopLoop(id);
    EXPECT_EQ(id, AudioManager::NULL_LOOP_ID);
    EXPECT_FALSE(manager.IsLoopPlaying(0));
    // The first frame finds the mark cleared and starts the fade from where the volume is.
    Step(4, DT);
    EXPECT_TRUE(source.IsPlaying()) << "still fading out";
    // One frame to notice the stop and three of fading: 0.8 * (1 - 3/8) = 0.5. Five more make up
    // the nine the whole ending takes.
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
    Step(5, DT);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(manager.GetRuntimeComponent()->RunningRoutineCount(), 0u);
}

TEST_F(AudioManagerTest, ALoopOfNoDurationFadesInHoldsOneFrameAndFadesOut) {
    AudioManager& manager = Load();
    const int id = manager.StartLoopAtTransform(hum.get(), SceneObject::Create("Stove")->GetTransform(),
                                                false, 1.0f, 1.0f, 0.0f);
    const AudioSource& source = *manager.LoopAudioSources()[0];
    EXPECT_FLOAT_EQ(source.SpatialBlend(), 0.0f);
    std::vector<std::string> trace;
    // The state is noted before each step, so the first entry is the moment right after the call.
    // The loop stops counting as playing once the volume is full, though the source still has its
    // hold and fade to go. The last volume stays at 0.25 because the source is stopped at that
    // point, not set to zero.
    for (int frame = 0; frame < 10; ++frame) {
        trace.push_back(fmt::format("{:.2f}{}{}", source.Volume(), manager.IsLoopPlaying(id) ? " loop" : "",
                                    source.IsPlaying() ? " playing" : ""));
        Step(1, DT);
    }
    // The quarter-second fade of a short loop is four frames.
    EXPECT_THAT(trace, ElementsAre("0.00 loop playing", "0.25 loop playing", "0.50 loop playing",
                                   "0.75 loop playing", "1.00 playing", "1.00 playing", "0.75 playing",
                                   "0.50 playing", "0.25 playing", "0.25"));
    EXPECT_EQ(source.GetTransform().Parent(), &Home()) << "the transform loop's source came back";
}

TEST_F(AudioManagerTest, ABusyNextLoopSourceRefusesTheLoopEvenWithAnotherOneIdle) {
    AudioManager& manager = Load();
    int ids[4];
    for (int& id : ids) manager.StartLoop(id, hum.get(), glm::vec3(0));
    EXPECT_THAT(ids, ElementsAre(0, 1, 2, 3));
    manager.StopLoop(ids[3]);
    // 17 frames are 8 to fade in and 9 to notice the stop and fade out, so the fourth source is
    // idle. The first is stopped afterwards and is only two frames into its ending, so it is still
    // busy.
    Step(17, DT);
    manager.StopLoop(ids[0]);
    Step(2, DT);
    std::vector<int> next;
    for (int i = 0; i < 4; ++i) {
        int id = 0;
        // A refused call still moves the turn on, so the four calls meet sources 0, 1, 2 and 3.
        // The last one is idle and starts its second generation as 1 * 4 + 3 = 7.
        manager.StartLoop(id, hum.get(), glm::vec3(0));
        next.push_back(id);
    }
    EXPECT_THAT(next, ElementsAre(-1, -1, -1, 7)) << "fading, playing, playing, then the idle fourth";
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("All audio sources used for looping are in use.", LogLevel::Warning));
}

TEST_F(AudioManagerTest, AStaleLoopIdNeitherReadsAsPlayingNorStopsTheSourcesNewLoop) {
    AudioManager& manager = Load();
    int old = -1;
    manager.StartLoop(old, hum.get(), glm::vec3(0));
    // StopLoop clears the variable it is given, so this copy stands for another holder of the same
    // id.
    const int staleCopy = old;
    manager.StopLoop(old);
    // A loop stopped at once still fades in (8 frames) and then out (9).
    Step(17, DT);
    int current = -1;
    // The turn stands at source 1, so these loops get 1, 2 and 3, and then source 0 comes round
    // again as 4.
    for (int i = 0; i < 4; ++i) manager.StartLoop(current, hum.get(), glm::vec3(0));
    EXPECT_EQ(current, 4) << "the first loop source's second generation";
    EXPECT_TRUE(manager.IsLoopPlaying(current));
    EXPECT_FALSE(manager.IsLoopPlaying(staleCopy));

    int stale = staleCopy;
    // The loop this id named is over, so only the variable is cleared: no error, and loop 4 on the
    // same source runs on.
    manager.StopLoop(stale);
    EXPECT_EQ(stale, -1);
    EXPECT_TRUE(manager.IsLoopPlaying(current));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    struct Case {
        int id;
        const char* message;
    };
    // Neither id was given to a loop here, the highest so far being 4. Unlike a stale id they are
    // logged as errors, and the variable keeps its value.
    for (const Case c : {Case{-1, "-1 is not a valid id."}, Case{99, "99 is not a valid id."}}) {
        int id = c.id;
        manager.StopLoop(id);
        EXPECT_EQ(id, c.id);
        EXPECT_TRUE(log.Contains(c.message, LogLevel::Error)) << c.message;
    }
    EXPECT_FALSE(manager.IsLoopPlaying(-1));
    EXPECT_FALSE(manager.IsLoopPlaying(99));
}

TEST_F(AudioManagerTest, ALoopOnAnObjectStopsWhenTheObjectGoesAndItsSourceComesBack) {
    AudioManager& manager = Load();
    struct Case {
        const char* how;
        void (*end)(SceneObject&);
    };
    // Either way the loop has to be silent within two frames. There is no fade, which would take
    // nine.
    const Case cases[] = {
        {"destroyed", [](SceneObject& o) { Object::Destroy(&o); }},
        {"deactivated", [](SceneObject& o) { o.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SceneObject* campfire = SceneObject::Create("Campfire");
        campfire->GetTransform().SetPosition({3, 0, 3});
        const int id = manager.StartLoopAtTransform(hum.get(), campfire->GetTransform());
        ASSERT_GE(id, 0);
        AudioSource* source = manager.LoopAudioSources()[id % 4].Get();
        EXPECT_EQ(source->GetTransform().Position(), glm::vec3(3, 0, 3));
        Step(10, DT);
        c.end(*campfire);
        Step(2, DT);
        ASSERT_TRUE(manager.LoopAudioSources()[id % 4]);
        EXPECT_FALSE(manager.IsLoopPlaying(id));
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(source->GetTransform().Parent(), &Home());
        EXPECT_EQ(manager.GetRuntimeComponent()->RunningRoutineCount(), 0u);
    }
}

TEST_F(AudioManagerTest, ALoopWhoseSourceDiedWithItsObjectEndsQuietlyAndTheSourceIsReplaced) {
    AudioManager& manager = Load();
    SceneObject* generator = SceneObject::Create("Generator");
    const int id = manager.StartLoopAtTransform(hum.get(), generator->GetTransform());
    Step(3, DT);
    // The source is a child of the generator and dies with it, before the routine could take it
    // back. On its next run the routine has to find the source gone and end without an error.
    Object::DestroyImmediate(generator);
    Step(1, DT);
    EXPECT_FALSE(manager.IsLoopPlaying(id));
    EXPECT_EQ(manager.GetRuntimeComponent()->RunningRoutineCount(), 0u);
    int next = -1;
    // Three loops take sources 1 to 3 and the fourth comes to the empty slot 0. The new source is
    // set to repeat like the old one, and the id goes on to 4 because generations belong to the
    // slot, not to the source.
    for (int i = 0; i < 4; ++i) manager.StartLoop(next, hum.get(), glm::vec3(0));
    EXPECT_EQ(next, 4);
    EXPECT_EQ(manager.LoopAudioSources()[0]->Name(), "Parented Audio Source");
    EXPECT_TRUE(manager.LoopAudioSources()[0]->Loop());
    EXPECT_TRUE(manager.IsLoopPlaying(next));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioManagerTest, AnotherPlayOfTheSourceEndsALoopRoutineWithoutTouchingTheSource) {
    AudioManager& manager = Load();
    Behaviour* host = SceneObject::Create("Player")->AddComponent<AudioManager::RuntimeComponent>();
    AudioSource* own = SceneObject::Create("Torso")->AddComponent<AudioSource>();
    own->SetClip(hum.get());
    own->SetLoop(true);
    own->SetKeepPlaying(true);
    // The loop routine does not need the pool: here it runs on another object's behaviour and
    // drives a source made by the test.
    host->StartRoutine(manager.C_PlayLoop(*own, 0.6f, AudioManager::INFINITE_DURATION, false));
    Step(8, DT);
    EXPECT_FLOAT_EQ(own->Volume(), 0.6f);
    // A fresh Play means that the source now has another user. The routine has to end without its
    // fade-out, or it would write over the new volume of 0.3 and stop a sound that is no longer
    // its own.
    own->Play();
    own->SetVolume(0.3f);
    Step(1, DT);
    EXPECT_EQ(host->RunningRoutineCount(), 0u);
    EXPECT_TRUE(own->IsPlaying());
    EXPECT_FLOAT_EQ(own->Volume(), 0.3f);
    EXPECT_TRUE(own->KeepPlaying());
}

// ---------------------------------------------------------------- volumes

class AudioManagerVolumesTest : public AudioManagerTest {
protected:
    void WriteOptionsFile(const std::string& text) const {
        const auto path = UserOptionsUtility::GetSavePath<AudioOptions>();
        // An ofstream does not create missing directories. The stream below is a temporary that
        // closes at the end of its statement, so the text is written out before anything reads it,
        // and a second call replaces the first text.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
};

TEST_F(AudioManagerVolumesTest, EachOptionVolumeDrivesItsMixerParameterInDecibels) {
    AudioManager& manager = Load();
    AudioOptions& options = *AudioOptions::Instance();
    struct Case {
        Option<float>& option;
        std::string_view key;
    };
    for (const Case c : {Case{options.MasterVolume(), AudioManager::MASTER_VOLUME_KEY},
                         Case{options.EffectsVolume(), AudioManager::EFFECTS_VOLUME_KEY},
                         Case{options.AmbienceVolume(), AudioManager::AMBIENCE_VOLUME_KEY},
                         Case{options.MusicVolume(), AudioManager::MUSIC_VOLUME_KEY},
                         Case{options.UIVolume(), AudioManager::UI_VOLUME_KEY}}) {
        SCOPED_TRACE(c.key);
        EXPECT_FLOAT_EQ(*manager.AudioMixer()->GetFloat(c.key), 0.0f);
        c.option.SetValue(0.5f);
        // The scale is 20 times the natural logarithm: 20 * ln(0.5) = -13.8629.
        EXPECT_NEAR(*manager.AudioMixer()->GetFloat(c.key), -13.8629f, 1e-3f);
        c.option.SetValue(0.0f);
        // Zero has no logarithm, so the volume is held at 0.001 or more: 20 * ln(0.001) =
        // -138.155. At the other end 2 is held to 1 and gives 0 dB, so an option cannot amplify.
        EXPECT_NEAR(*manager.MixerParameters().GetFloat(c.key), -138.155f, 1e-2f);
        // Back to full, so that the play below is dimmed only by the two volumes set for it.
        c.option.SetValue(1.0f);
    }
    EXPECT_NEAR(AudioManager::GetDBForVolume(2.0f), 0.0f, 1e-6f);

    options.EffectsVolume().SetValue(0.5f);
    options.MasterVolume().SetValue(0.5f);
    manager.PlayClipAtPoint(clips[0].get(), glm::vec3(0));
    // Each -13.86 dB is a gain of 0.5^ln(10) = 0.2026, through the effects group and the master.
    EXPECT_NEAR(Null().LastPlay()->audibleVolume, 0.2026f * 0.2026f, 1e-4f);
}

TEST_F(AudioManagerVolumesTest, TheManagerMakesTheOptionSetWhenItsStartUpHasNotRunYet) {
    WriteOptionsFile(R"({"_musicVolume": {"_value": 0.5}})");
    ASSERT_EQ(AudioOptions::Instance(), nullptr);
    // The set does not exist yet, so the 0.5 from the file can reach the mixer only if the manager
    // makes the set itself and reads the file.
    AudioManager& manager = Load();
    ASSERT_NE(AudioOptions::Instance(), nullptr);
    EXPECT_NEAR(*manager.AudioMixer()->GetFloat("MusicVolume"), -13.8629f, 1e-3f);

    // The option set's own start-up, coming later, takes the file again into the same set.
    WriteOptionsFile(R"({"_musicVolume": {"_value": 1.0}})");
    AudioOptions* set = AudioOptions::Instance();
    // Has to fill the existing set rather than make a second one, since the manager listens to the
    // first, as the change of the UI volume afterwards shows.
    AudioOptions::CreateInstance();
    EXPECT_EQ(AudioOptions::Instance(), set);
    EXPECT_FLOAT_EQ(*manager.AudioMixer()->GetFloat("MusicVolume"), 0.0f);
    set->UIVolume().SetValue(0.5f);
    EXPECT_NEAR(*manager.AudioMixer()->GetFloat("UIVolume"), -13.8629f, 1e-3f);
}

TEST_F(AudioManagerVolumesTest, AnOptionSetMadeFirstIsTakenAsItIs) {
    AudioOptions::CreateInstance();
    // Set on the live object, so it would be lost if the manager replaced or re-read the set at
    // start-up.
    AudioOptions::Instance()->AmbienceVolume().SetValue(0.5f);
    AudioManager& manager = Load();
    EXPECT_NEAR(*manager.AudioMixer()->GetFloat("AmbienceVolume"), -13.8629f, 1e-3f);
}

TEST_F(AudioManagerVolumesTest, TheDefaultSnapshotBringsTheMixBackAfterAFade) {
    AudioManager& manager = Load();
    engine::AudioMixerSnapshot* faded = manager.AudioMixer()->FindSnapshot("Faded");
    ASSERT_NE(faded, nullptr);
    // 0.5 seconds are eight frames and 0.25 are four, so each gain is read just as its transition
    // ends.
    faded->TransitionTo(0.5f);
    Step(8, DT);
    EXPECT_FLOAT_EQ(manager.MasterGroup()->AudibleGain(), 0.0f);
    manager.DefaultSnapshot()->TransitionTo(0.25f);
    Step(4, DT);
    EXPECT_FLOAT_EQ(manager.MasterGroup()->AudibleGain(), 1.0f);
}
