/*
 * Tests the audio engine without sound: a NullAudioBackend notes what would have played, and the
 * tests read its counts and records. A test makes a source, acts on it, moves time on with Step
 * and DT, and then compares the source's own state with the backend's notes. The later parts cover
 * how volumes combine from source, listener, distance and mixer groups, how mixer snapshots blend
 * over time, and how clips and mixers load from JSON content. The listener's volume and pause are
 * set through static calls, so they act on sources that were made before them as well.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioHighPassFilter.h"
#include "engine/Audio/AudioListener.h"
#include "engine/Audio/AudioLowPassFilter.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/NullAudioBackend.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Time.h"
#include "tests/support/ContentFolder.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Sixteenths of a second add up exactly, so clip ends land on whole frames.
constexpr float DT = 0.0625f;

}  // namespace

// Shared fixture: a one-second clip plus shortcuts to make a source and to reach the silent
// backend.
class AudioTest : public EngineTest {
protected:
    void SetUp() override { second = AudioClip::Create("Second", 1.0f); }

    // Leaving out the clip gives the source the one-second one. The source belongs to its new
    // scene object, so destroying that object ends the source and the returned pointer with it.
    AudioSource* MakeSource(const std::string& name = "Source", AudioClip* clip = nullptr) {
        AudioSource* source = SceneObject::Create(name)->AddComponent<AudioSource>();
        source->SetClip(clip ? clip : second.get());
        return source;
    }
    // Dereferences at once, so it may be called only while a null backend is installed;
    // AudioSystem's Null() gives a null pointer when another backend is in place.
    NullAudioBackend& Null() const { return *AudioSystem::Current().Null(); }

    // Sources receive this clip as a raw pointer, so the fixture holds it for the whole test body.
    std::unique_ptr<AudioClip> second;
};

// ---------------------------------------------------------------- playback

TEST_F(AudioTest, PlaybackRunsAtThePitchAndEndsAtTheClipsLengthUnlessLooping) {
    struct Case {
        float pitch;
        bool loop;
        // Frames after which the source must still report that it plays; one more frame must end
        // it unless it loops.
        int framesStillPlaying;
        // Position in the clip after those frames: frames * DT * the pitch's size. Pitch 0.5 gives
        // 31 * 0.0625 * 0.5 = 0.96875, and pitch -2 counts like 2. The loop runs 24 * 0.0625 = 1.5
        // s and wraps to 0.5.
        float timeThen;
    };
    // A one-second clip: at pitch 1 it ends after 16 frames, at 2 after 8, at -2 too; a loop goes on.
    for (const Case c :
         {Case{1.0f, false, 15, 0.9375f}, Case{2.0f, false, 7, 0.875f}, Case{-2.0f, false, 7, 0.875f},
          Case{0.5f, false, 31, 0.96875f}, Case{1.0f, true, 24, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " looping" : ""));
        AudioSource* source = MakeSource();
        source->SetPitch(c.pitch);
        source->SetLoop(c.loop);
        source->Play();
        Step(c.framesStillPlaying, DT);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_FLOAT_EQ(source->Time(), c.timeThen);
        // At pitch 1 this is frame 16, and 16 * 0.0625 reaches the clip's length of 1 s exactly,
        // with no rounding to push the end into a later frame.
        Step(1, DT);
        EXPECT_EQ(source->IsPlaying(), c.loop);
        // Removes the looping source too, which would otherwise keep its voice and spoil the count
        // of active voices after the loop.
        Object::DestroyImmediate(&source->GetSceneObject());
    }
    // The four cases that do not loop ran to their end. The looping one was cut off by its
    // destruction, which does not count as an end.
    EXPECT_EQ(Null().EndCount(), 4u);
    EXPECT_EQ(Null().ActiveVoiceCount(), 0u);
}

// A source started from OnUpdate must not gain the time of the frame that started it, or its sound
// would begin DT seconds in.
TEST_F(AudioTest, ASoundStartedInAFrameAdvancesFromTheNextOne) {
    struct Starter : Behaviour {
        AudioSource* source = nullptr;
        void OnUpdate() override {
            // Frame 2 is the last of the two frames stepped below, so the first check sees the
            // very frame in which Play ran.
            if (Time::FrameCount() == 2) source->Play();
        }
    };
    AudioSource* source = MakeSource();
    source->GetSceneObject().AddComponent<Starter>()->source = source;
    Step(2, DT);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    Step(1, DT);
    EXPECT_FLOAT_EQ(source->Time(), DT);
}

TEST_F(AudioTest, PlayDelayedWaitsRealTimeAndIsRecordedWhenItSounds) {
    AudioSource* source = MakeSource();
    // Game time stands still for the whole test, so both the delay and the playback can advance on
    // real time alone.
    runtime->GetClock().timeScale = 0.0f;
    source->PlayDelayed(0.5f);
    // 7 * 0.0625 = 0.4375 s, one frame short of the delay. The source already reports that it
    // plays while it waits, but the backend has no record yet.
    Step(7, DT);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    EXPECT_EQ(Null().LastPlay(), nullptr);
    // Frame 8 reaches 0.5 s. The record carries the moment the sound began, not the moment
    // PlayDelayed was called.
    Step(1, DT);
    ASSERT_NE(Null().LastPlay(), nullptr);
    EXPECT_DOUBLE_EQ(Null().LastPlay()->time, 0.5);
    // The one-second clip needs its usual 16 frames from here, although the time scale is still 0.
    Step(16, DT);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Null().PlayCount(), 1u);
}

TEST_F(AudioTest, PlayRestartsTheClipAndStopEndsClipAndOneShots) {
    AudioSource* source = MakeSource();
    source->Play();
    Step(8, DT);
    // The clip stood at 8 * 0.0625 = 0.5 s; a second Play takes it back to 0 instead of being
    // ignored.
    source->Play();
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    source->PlayOneShot(second.get(), 0.5f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // One stop in total: restarting the clip adds none, and Stop counts once although it ends the
    // clip and the one-shot together.
    EXPECT_EQ(Null().StopCount(), 1u);
    EXPECT_EQ(Null().ActiveVoiceCount(), 0u);
    // Two calls of Play and one one-shot; a restart counts as a play of its own.
    EXPECT_EQ(Null().PlayCount(), 3u);
}

TEST_F(AudioTest, OneShotsSoundOnTopWithoutTouchingTheSourcesClip) {
    auto click = AudioClip::Create("Click", 0.25f);
    AudioSource* source = MakeSource("Interface");
    source->SetVolume(0.8f);
    source->Play();
    source->PlayOneShot(click.get(), 0.5f);
    // A null clip is passed over without a record, so the last play below is still "Click" and the
    // one-shot count stays 1.
    source->PlayOneShot(nullptr);
    EXPECT_EQ(source->Clip(), second.get());
    const NullAudioBackend::PlayRecord* last = Null().LastPlay();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->clip, "Click");
    EXPECT_TRUE(last->oneShot);
    // The source's volume times the one-shot's scale: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(last->volume, 0.4f);
    EXPECT_EQ(Null().OneShotCount(), 1u);

    // Ends the source's own clip first, so that from here on the one-shot alone decides whether
    // the source is playing.
    source->Stop();
    source->PlayOneShot(click.get());
    // The click lasts 0.25 s, which is 4 frames: after 3 it stands at 0.1875 s, and the next one
    // ends it.
    Step(3, DT);
    EXPECT_TRUE(source->IsPlaying()) << "a one-shot alone keeps the source playing";
    Step(1, DT);
    EXPECT_FALSE(source->IsPlaying());
}

// Three sources tell the two kinds of pause apart: one paused by itself, one held by the listener,
// and one that ignores the listener.
TEST_F(AudioTest, PauseHoldsPlaybackAndTheListenersPauseHoldsAllButTheSourcesThatIgnoreIt) {
    AudioSource* paused = MakeSource("Paused");
    AudioSource* world = MakeSource("World");
    AudioSource* menu = MakeSource("Menu");
    menu->SetIgnoreListenerPause(true);
    for (AudioSource* s : {paused, world, menu}) s->Play();
    paused->Pause();
    // A paused source reports that it is not playing, yet UnPause later resumes it without a new
    // Play.
    EXPECT_FALSE(paused->IsPlaying());
    AudioListener::SetPause(true);
    Step(4, DT);
    EXPECT_FLOAT_EQ(paused->Time(), 0.0f);
    EXPECT_FLOAT_EQ(world->Time(), 0.0f);
    EXPECT_FLOAT_EQ(menu->Time(), 0.25f);
    AudioListener::SetPause(false);
    // This source was held twice, by its own pause and by the listener's, and both must be lifted
    // before it moves again.
    paused->UnPause();
    Step(4, DT);
    // The four frames since the pause ended give 4 * 0.0625 = 0.25 s. The four frames spent paused
    // are neither counted nor caught up.
    EXPECT_FLOAT_EQ(paused->Time(), 0.25f);
    EXPECT_FLOAT_EQ(world->Time(), 0.25f);
}

TEST_F(AudioTest, ADisabledSourceNeitherStartsNorKeepsPlaying) {
    AudioSource* source = MakeSource();
    // Play on a disabled source must be refused with a warning and leave no voice behind.
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source.", LogLevel::Warning));

    source->SetEnabled(true);
    source->Play();
    // Switching off the object, and not the source itself, must end the sound just the same.
    source->GetSceneObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Null().ActiveVoiceCount(), 0u);

    source->GetSceneObject().SetActive(true);
    source->Play();
    Object::Destroy(&source->GetSceneObject());
    // Frames run before the count because Destroy, unlike DestroyImmediate, need not have taken
    // effect when it returns.
    Step(2, DT);
    EXPECT_EQ(Null().ActiveVoiceCount(), 0u);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabledAndAnotherClipStopsTheOldOne) {
    SceneObject* object = SceneObject::Create("Radio");
    // Inactive while it is being set up, so the clip and the play-on-awake flag are in place when
    // the source is enabled for the first time.
    object->SetActive(false);
    AudioSource* source = object->AddComponent<AudioSource>();
    source->SetClip(second.get());
    source->SetPlayOnAwake(true);
    object->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    auto other = AudioClip::Create("Other", 2.0f);
    // Giving a playing source a different clip stops it; the new clip does not start by itself.
    source->SetClip(other.get());
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PlaybackRunTellsWhetherSomeoneElseTookTheSourceOver) {
    AudioSource* source = MakeSource();
    source->Play();
    // A caller keeps this number after its own Play and compares it later. While it is unchanged,
    // the playback is still the one the caller began.
    const uint64_t mine = source->PlaybackRun();
    source->PlayOneShot(second.get());
    // Neither a one-shot on top nor a jump within the clip begins a new run, so the number must
    // hold.
    source->SetTime(0.5f);
    EXPECT_EQ(source->PlaybackRun(), mine);
    source->Stop();
    EXPECT_NE(source->PlaybackRun(), mine);
}

TEST_F(AudioTest, TheLogKeepsTheLatestPlaysWithWhereTheyPlayed) {
    AudioSource* source = MakeSource("Speaker");
    source->GetTransform().SetPosition({1, 2, 3});
    source->GetSceneObject().AddComponent<AudioLowPassFilter>()->SetCutoffFrequency(800.0f);
    // A disabled filter must be recorded as absent, which the record shows as a cutoff of 0.
    source->GetSceneObject().AddComponent<AudioHighPassFilter>()->SetEnabled(false);
    // Keeps the clips alive while the source plays them. Through the unique_ptrs each clip stays
    // at its address as the vector grows.
    std::vector<std::unique_ptr<AudioClip>> clips;
    for (int i = 0; i < 300; ++i) {
        clips.push_back(AudioClip::Create("Clip" + std::to_string(i), 1.0f));
        source->PlayOneShot(clips.back().get());
    }
    const auto plays = Null().Plays();
    ASSERT_EQ(plays.size(), NullAudioBackend::LOG_CAPACITY);
    // Clip44 to Clip299 are 256 records: of the 300 plays, the oldest 44 were dropped to keep the
    // log at its capacity.
    EXPECT_EQ(plays.front().clip, "Clip44");
    EXPECT_EQ(plays.back().clip, "Clip299");
    EXPECT_EQ(plays.back().source, "Speaker");
    EXPECT_EQ(plays.back().position, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(plays.back().lowPassCutoff, 800.0f);
    EXPECT_FLOAT_EQ(plays.back().highPassCutoff, 0.0f);
    // PlaysOf searches the kept records, so a play that has dropped out counts as 0, while
    // PlayCount goes on counting all 300.
    EXPECT_EQ(Null().PlaysOf("Clip3"), 0u);
    EXPECT_EQ(Null().PlaysOf("Clip250"), 1u);
    EXPECT_EQ(Null().PlayCount(), 300u);
}

TEST_F(AudioTest, ReplacingTheBackendSilencesWhatPlayed) {
    AudioSource* source = MakeSource();
    source->Play();
    // Passing null leaves a fresh null backend in place, which is why Null() can still be used
    // below and its play count starts at 0.
    AudioSystem::Current().SetBackend(nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Null().PlayCount(), 0u);
    source->Play();
    EXPECT_EQ(Null().ActiveVoiceCount(), 1u);
}

// ---------------------------------------------------------------- loudness

TEST_F(AudioTest, AudibleVolumeFollowsTheListenersVolumeAndTheRollOff) {
    SceneObject::Create("Ears")->AddComponent<AudioListener>();
    AudioSource* source = MakeSource();
    source->SetVolume(0.8f);
    AudioListener::SetVolume(0.5f);
    // 0.8 of the source times 0.5 of the listener.
    EXPECT_FLOAT_EQ(AudioSystem::Current().AudibleVolume(*source), 0.4f);
    // Stays on for the rest of the test, so the listener's 0.5 does not halve the gains in the
    // table. The second argument below is one more factor: 0.8 * 0.5 = 0.4.
    source->SetIgnoreListenerVolume(true);
    EXPECT_FLOAT_EQ(AudioSystem::Current().AudibleVolume(*source, 0.5f), 0.4f);

    struct Case {
        AudioRolloffMode mode;
        float blend;
        float distance;
        // Logarithmic gain is minimum / distance, with the distance held between 2 and 10: 2 / 4 =
        // 0.5, and 40 counts as 10, so 0.2. Blend 0.5 mixes half of that with half of full volume:
        // 0.5 + 0.25 = 0.75. Linear gain falls from 1 at the minimum to 0 at the maximum: (10 - 6)
        // / (10 - 2) = 0.5.
        float gain;
    };
    // Minimum distance 2, maximum 10.
    source->SetVolume(1.0f);
    source->SetMinDistance(2.0f);
    source->SetMaxDistance(10.0f);
    for (const Case c : {Case{AudioRolloffMode::Logarithmic, 1.0f, 1.0f, 1.0f},
                         Case{AudioRolloffMode::Logarithmic, 1.0f, 4.0f, 0.5f},
                         Case{AudioRolloffMode::Logarithmic, 1.0f, 40.0f, 0.2f},
                         Case{AudioRolloffMode::Logarithmic, 0.5f, 4.0f, 0.75f},
                         Case{AudioRolloffMode::Logarithmic, 0.0f, 40.0f, 1.0f},
                         Case{AudioRolloffMode::Linear, 1.0f, 6.0f, 0.5f},
                         Case{AudioRolloffMode::Linear, 1.0f, 12.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << ", blend " << c.blend);
        source->SetRolloffMode(c.mode);
        source->SetSpatialBlend(c.blend);
        source->GetTransform().SetPosition({0, 0, c.distance});
        EXPECT_NEAR(AudioSystem::Current().AudibleVolume(*source), c.gain, 1e-5f);
    }
}

TEST_F(AudioTest, SecondListenerIsWarnedAboutAndTheFirstOneHears) {
    AudioListener* first = SceneObject::Create("First")->AddComponent<AudioListener>();
    SceneObject::Create("Second")->AddComponent<AudioListener>();
    EXPECT_TRUE(
        log.Contains("There are 2 audio listeners enabled; only the first one hears.", LogLevel::Warning));
    EXPECT_EQ(AudioListener::Main(), first);
    // Disabling the first listener hands hearing over to the second, with no new listener needed.
    first->SetEnabled(false);
    EXPECT_EQ(AudioListener::Main()->Name(), "Second");
}

// ---------------------------------------------------------------- mixer

class AudioMixerTest : public AudioTest {
protected:
    // Builds a mixer with two exposed parameters at 0 dB and a snapshot that moves just one of
    // them, so a test can see that the other is left alone.
    void SetUp() override {
        AudioTest::SetUp();
        mixer = std::make_unique<AudioMixer>();
        mixer->SetName("Mix");
        mixer->AddParameter("MasterVolume", 0.0f);
        mixer->AddParameter("EffectsVolume", 0.0f);
        quiet = std::make_unique<AudioMixerSnapshot>();
        quiet->SetName("Quiet");
        quiet->SetValue("EffectsVolume", -20.0f);
        mixer->AddSnapshot(*quiet);
    }
    // An optional's value() throws when it is empty, so asking for a parameter that is not exposed
    // fails the test instead of reading as 0.
    float Effects() const { return mixer->GetFloat("EffectsVolume").value(); }

    std::unique_ptr<AudioMixer> mixer;
    // The mixer refers to this very object, as CurrentSnapshot shows, so it must stay alive while
    // the mixer uses it.
    std::unique_ptr<AudioMixerSnapshot> quiet;
};

TEST_F(AudioMixerTest, ExposedParametersAreSetAndReadByNameOnly) {
    EXPECT_TRUE(mixer->SetFloat("MasterVolume", -6.0f));
    EXPECT_FLOAT_EQ(mixer->GetFloat("MasterVolume").value(), -6.0f);
    EXPECT_FALSE(mixer->SetFloat("Missing", 1.0f));
    float value = 42.0f;
    EXPECT_FALSE(mixer->GetFloat("Missing", value));
    // A failed read leaves the caller's variable untouched, so a default put there beforehand
    // survives.
    EXPECT_FLOAT_EQ(value, 42.0f);
    EXPECT_FALSE(mixer->GetFloat("Missing").has_value());
    EXPECT_FALSE(mixer->ClearFloat("Missing"));
}

TEST_F(AudioMixerTest, SnapshotTransitionsMoveLinearlyOnRealTimeUnderAnOverride) {
    runtime->GetClock().timeScale = 0.0f;
    quiet->TransitionTo(1.0f);
    EXPECT_EQ(mixer->CurrentSnapshot(), quiet.get());
    // Half of the one-second transition: from 0 towards -20 this gives -10. The time scale is 0,
    // so a mixer runs on real time unless told otherwise.
    Step(8, DT);
    EXPECT_FLOAT_EQ(Effects(), -10.0f);
    mixer->SetFloat("EffectsVolume", -3.0f);
    // The transition goes on to its end beneath the set value, which merely hides it.
    Step(8, DT);
    EXPECT_FALSE(mixer->IsTransitioning());
    EXPECT_FLOAT_EQ(Effects(), -3.0f) << "a set value outranks the snapshots";
    // Clearing the set value reveals where the snapshots have arrived meanwhile, -20, and not the
    // value from before it was set.
    mixer->ClearFloat("EffectsVolume");
    EXPECT_FLOAT_EQ(Effects(), -20.0f);
    EXPECT_FLOAT_EQ(mixer->GetFloat("MasterVolume").value(), 0.0f) << "unnamed parameters keep their values";
}

TEST_F(AudioMixerTest, AnImmediateOrInterruptedTransitionStartsFromWhereTheMixIs) {
    quiet->TransitionTo(0.0f);
    EXPECT_FLOAT_EQ(Effects(), -20.0f);
    AudioMixerSnapshot normal;
    normal.SetName("Normal");
    normal.SetValue("EffectsVolume", 0.0f);
    // The snapshot must join the mixer before TransitionTo, which a snapshot without a mixer
    // refuses with a warning.
    mixer->AddSnapshot(normal);
    normal.TransitionTo(1.0f);
    // 0.25 s of a one-second transition from -20 to 0: a quarter of the way is -15.
    Step(4, DT);
    EXPECT_FLOAT_EQ(Effects(), -15.0f);
    // Breaks off the transition under way. The new one starts at -15, so half of its 0.5 s gives
    // -17.5, halfway to -20.
    quiet->TransitionTo(0.5f);
    Step(4, DT);
    EXPECT_FLOAT_EQ(Effects(), -17.5f);

    mixer->SetUpdateMode(AudioMixerUpdateMode::Normal);
    runtime->GetClock().timeScale = 0.0f;
    // On real time these four frames would finish the transition at -20.
    Step(4, DT);
    EXPECT_FLOAT_EQ(Effects(), -17.5f) << "a mixer on game time stands still while it does";
}

TEST_F(AudioMixerTest, SnapshotsOfNoMixerOrAnotherOrNamingUnknownParametersAreReported) {
    AudioMixerSnapshot loose;
    loose.TransitionTo(1.0f);
    EXPECT_TRUE(log.Contains("This audio mixer snapshot belongs to no mixer; it cannot be transitioned to.",
                             LogLevel::Warning));
    AudioMixer other;
    other.SetName("Other");
    other.TransitionToSnapshot(*quiet, 1.0f);
    EXPECT_TRUE(
        log.Contains("The snapshot 'Quiet' belongs to another mixer than 'Other'.", LogLevel::Warning));
    // An unknown parameter is reported but does not stop the transition: the snapshot's other
    // value, -20, still arrives.
    quiet->SetValue("Reverb", 3.0f);
    quiet->TransitionTo(0.0f);
    EXPECT_TRUE(log.Contains("The snapshot 'Quiet' sets 'Reverb', which the mixer 'Mix' does not expose.",
                             LogLevel::Warning));
    EXPECT_FLOAT_EQ(Effects(), -20.0f);
}

TEST_F(AudioMixerTest, GroupsAttenuateThroughTheirParentsAndShowInTheLog) {
    AudioMixerGroup master;
    master.SetName("Master");
    master.AddVolumeParameter("MasterVolume");
    AudioMixerGroup effects;
    effects.SetName("Effects");
    effects.SetParent(&master);
    effects.AddVolumeParameter("EffectsVolume");
    // -6.0206 dB is a factor of 0.5, since 10^(-6.0206 / 20) = 0.5.
    effects.SetVolume(-6.0206f);
    mixer->AddGroup(master);
    mixer->AddGroup(effects);
    EXPECT_EQ(mixer->MasterGroup(), &master);
    EXPECT_EQ(mixer->FindGroup("Effects"), &effects);
    EXPECT_NEAR(effects.AudibleGain(), 0.5f, 1e-4f);
    // Decibels add up along the parents: -6.0206 from the group and -6.0206 from its master make
    // -12.0412 dB, a factor of 0.25.
    mixer->SetFloat("MasterVolume", -6.0206f);
    EXPECT_NEAR(effects.AudibleGain(), 0.25f, 1e-4f);
    mixer->SetFloat("EffectsVolume", -80.0f);
    // At -80 dB the gain is exactly 0 and not the 0.0001 that the formula alone would give.
    EXPECT_FLOAT_EQ(effects.AudibleGain(), 0.0f);

    // Without the -80 the group is back at a factor of 0.25, which the source's play record must
    // then show as its audible volume.
    mixer->ClearFloat("EffectsVolume");
    AudioSource* source = MakeSource();
    source->SetOutputAudioMixerGroup(&effects);
    source->Play();
    ASSERT_NE(Null().LastPlay(), nullptr);
    EXPECT_EQ(Null().LastPlay()->group, "Effects");
    EXPECT_NEAR(Null().LastPlay()->audibleVolume, 0.25f, 1e-4f);
}

// ---------------------------------------------------------------- content

class AudioContentTest : public ContentFolderTest {};

TEST_F(AudioContentTest, AMixerItsGroupsAndSnapshotsNameEachOtherInContent) {
    // The mixer names its groups and snapshot while each of them names the mixer, so loading has
    // to cope with a circle of references.
    content.Resource("Audio/Step",
                     R"({"$type": "AudioClip", "_length": 0.4, "_channels": 2, "_file": "Step.ogg"})");
    content.Resource("Mix/Mixer", R"({"$type": "AudioMixer", "_groups": ["Mix/Master", "Mix/Effects"],
        "_parameters": [{"_name": "MasterVolume", "_value": -2}, {"_name": "EffectsVolume", "_value": -3},
                        {"_name": "Fade", "_value": -4}],
        "_snapshots": ["Mix/Default"]})");
    content.Resource("Mix/Master", R"({"$type": "AudioMixerGroup", "_audioMixer": "Mix/Mixer",
        "_volumeParameters": ["MasterVolume", "Fade"]})");
    content.Resource("Mix/Effects", R"({"$type": "AudioMixerGroup", "_audioMixer": "Mix/Mixer",
        "_parent": "Mix/Master", "_volumeParameters": ["EffectsVolume"]})");
    content.Resource("Mix/Default", R"({"$type": "AudioMixerSnapshot", "_audioMixer": "Mix/Mixer",
        "_values": [{"_parameter": "EffectsVolume", "_value": -3}]})");
    // Names a clip where a mixer belongs; the reference must come out empty and not point at an
    // object of the wrong type.
    content.Resource("Mix/Stray", R"({"$type": "AudioMixerGroup", "_audioMixer": "Audio/Step"})");

    const AudioClip* step = Resources::Load<AudioClip>("Audio/Step");
    ASSERT_NE(step, nullptr);
    EXPECT_FLOAT_EQ(step->Length(), 0.4f);
    EXPECT_EQ(step->Channels(), 2);
    // 0.4 s at 44100 samples a second. The file gives no rate, so this is the clip's default.
    EXPECT_EQ(step->Samples(), 17640);
    EXPECT_EQ(step->File(), "Step.ogg");

    // Loading one group is enough to bring in its parent, the mixer and the snapshot through their
    // references.
    AudioMixerGroup* effects = Resources::Load<AudioMixerGroup>("Mix/Effects");
    ASSERT_NE(effects, nullptr);
    AudioMixer* mixer = effects->Mixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->MasterGroup(), effects->Parent());
    // Decibels covers the group's own parameters and leaves out the parent's; otherwise this would
    // be -3 - 6 = -9.
    EXPECT_FLOAT_EQ(effects->Decibels(), -3.0f);
    // MasterVolume and Fade together: -2 + -4 = -6.
    EXPECT_FLOAT_EQ(effects->Parent()->Decibels(), -6.0f) << "a group's parameters add up";
    ASSERT_NE(mixer->FindSnapshot("Default"), nullptr);
    EXPECT_EQ(mixer->FindSnapshot("Default")->Mixer(), mixer);
    EXPECT_EQ(Resources::Load<AudioMixerGroup>("Mix/Stray")->Mixer(), nullptr);
}

TEST(AudioClipCreate, RefusesImpossibleClips) {
    EXPECT_THROW(AudioClip::Create("Bad", -1.0f), std::invalid_argument);
    // NaN compares false with everything, so a plain test for a negative length would let it
    // through.
    EXPECT_THROW(AudioClip::Create("Bad", NAN), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("Bad", 1.0f, 0), std::invalid_argument);
    // 0.5 s * 8000 samples a second = 4000.
    EXPECT_EQ(AudioClip::Create("Ok", 0.5f, 1, 8000)->Samples(), 4000);
}
