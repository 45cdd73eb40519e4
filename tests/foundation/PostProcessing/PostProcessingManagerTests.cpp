/*
 * Plays volume animations against a small post-processing profile and compares the driven values
 * frame by frame with worked-out traces. Content is written as JSON and loaded back, a global
 * volume registers its profile with the manager, and each run then takes one of four players and
 * is stepped through a host behaviour. The recurring check is that a run, however it ends, gives
 * back the value, override flag and active flag it found. A last group plays the shipped animation
 * profiles on the shipped global profile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Core/Time.h"
#include "engine/Rendering/PostProcessing/PostProcessVolume.h"
#include "foundation/PostProcessing/GlobalVolume.h"
#include "foundation/PostProcessing/PostProcessingManager.h"
#include "tests/support/ContentFolder.h"

using namespace engine;
using State = PostProcessingManager::VolumeAnimState;

namespace {

// An empty behaviour is enough: it stands as the owner of a run, and the tests count the routines
// running on it and remove or disable it mid-run.
class Host : public Behaviour {};

// Sixteenths of a second add up exactly, so progress lands on exact fractions.
constexpr float DT = 0.0625f;
// In an expected trace: the run is over and the parameter has its own value and override back.
constexpr float RESTORED = std::numeric_limits<float>::quiet_NaN();

}  // namespace

// Each test starts with the same animations, a manager and a host, but no global volume. A test
// that wants values to be driven must add one itself.
class PostProcessingManagerTest : public ContentFolderTest {
protected:
    // Content is written before anything is loaded. The vignette starts inactive, at 0.2 and
    // without an override, which is the baseline that the restore checks compare against.
    void SetUp() override {
        content.Resource("Global", R"({"$type": "PostProcessProfile", "settings": [
            {"kind": "Vignette", "active": false, "intensity": {"value": 0.2}}]})");
        content.Resource("Other", R"({"$type": "PostProcessProfile"})");
        Animation("Vignette", "VignetteAnimation", "_intensity", 1.0f);
        Animation("VignetteDown", "VignetteAnimation", "_intensity", 0.0f);
        Animation("Exposure", "ExposureAnimation", "_postExposure", 2.0f);
        Animation("Saturation", "SaturationAnimation", "_saturation", -100.0f);
        Animation("Chromatic", "ChromaticAnimation", "_intensity", 1.0f);
        Animation("Distortion", "DistortionAnimation", "_intensity", 0.5f);
        PostProcessingManager::CreateInstance();
        manager = PostProcessingManager::Instance();
        global = Resources::Load<PostProcessProfile>("Global");
        host = SceneObject::Create("Host")->AddComponent<Host>();
    }

    // The doubled braces are literal braces for the formatter. The curve is a straight line from 0
    // to 1, so strength equals progress: halfway from 0.2 to a target of 1 is 0.6. The expected
    // traces depend on this.
    void Animation(const std::string& name, const std::string& type, const std::string& field, float target) {
        content.Resource("Animations/" + name, fmt::format(R"({{"$type": "{}", "{}": {{"_targetValue": {},
                                         "_animation": [[0, 0, 1, 1], [1, 1, 1, 1]]}}}})",
                                                           type, field, target));
    }

    // The animations must be names that SetUp has written, since only their paths are stored here.
    // With the default durations and frames of a sixteenth, playing takes 8 frames (0.5 s) and
    // cancelling takes 4 (0.25 s).
    VolumeAnimationProfile* Profile(const std::string& name, AnimateMode mode,
                                    std::vector<std::string> animations, float play = 0.5f,
                                    float cancel = 0.25f) {
        nlohmann::json paths = nlohmann::json::array();
        for (const auto& a : animations) paths.push_back("Animations/" + a);
        content.Resource("Profiles/" + name, nlohmann::json{{"$type", "VolumeAnimationProfile"},
                                                            {"_mode", static_cast<int>(mode)},
                                                            {"_playDuration", play},
                                                            {"_cancelDuration", cancel},
                                                            {"_animations", paths}}
                                                 .dump());
        return Resources::Load<VolumeAnimationProfile>("Profiles/" + name);
    }

    SceneObject* AddGlobalVolume(const std::string& name, PostProcessProfile* profile) {
        SceneObject* object = SceneObject::Create(name);
        // The object stays inactive until the volume has its profile. A GlobalVolume added to an
        // active object is enabled at once and would find no profile to register.
        object->SetActive(false);
        object->AddComponent<PostProcessVolume>()->profile = profile;
        object->AddComponent<GlobalVolume>();
        object->SetActive(true);
        return object;
    }

    // Refers to the live parameter inside the loaded profile, so it always reads the current
    // value. The profile must have a vignette, as the result of the lookup is not checked.
    FloatParameter& Intensity() const { return global->TryGet<Vignette>()->intensity; }

    // The vignette's strength as progress 0 to 1 (RESTORED once the run is over): right after the
    // call, then after each frame until every player is idle.
    std::vector<float> Trace(int maxFrames = 64) {
        std::vector<float> trace;
        auto sample = [&] {
            const FloatParameter& p = Intensity();
            // At progress 0 the value is also 0.2, so the override flag is what tells a starting
            // run from a finished one. The exact comparison holds because the old value is put
            // back, not computed.
            if (!p.overrideState && p.value == 0.2f)
                trace.push_back(RESTORED);
            else
                trace.push_back(std::round((p.value - 0.2f) / 0.8f * 1000.0f) / 1000.0f);
        };
        // Sampling before the first frame makes a trace one entry longer than the number of
        // frames: a run of 8 frames yields 9 entries.
        sample();
        // The frame limit matters for a run that holds until stopped, which would otherwise keep
        // this loop going for ever.
        for (int i = 0; i < maxFrames && AnyActive(); ++i) {
            Step(1, DT);
            sample();
        }
        return trace;
    }

    bool AnyActive() const {
        for (const auto& player : manager->AnimPlayers())
            if (player.IsActive()) return true;
        return false;
    }

    // Progress from `from` in steps of `step` while above 0 (reverse) or below 1 (forward), both ends in.
    static std::vector<float> Ramp(float from, float to, float step) {
        std::vector<float> out;
        // The step is a positive size and the direction comes from the two ends: 0.75 to 0.25 by
        // 0.25 gives n = 2 and the values 0.75, 0.5, 0.25. Rounding keeps a quotient just under a
        // whole number from losing the last entry.
        const int n = static_cast<int>(std::round(std::abs(to - from) / step));
        for (int i = 0; i <= n; ++i) out.push_back(from + (to > from ? step : -step) * i);
        return out;
    }
    static std::vector<float> Join(std::vector<std::vector<float>> parts) {
        std::vector<float> out;
        for (auto& part : parts) out.insert(out.end(), part.begin(), part.end());
        return out;
    }
    static void ExpectTrace(const std::vector<float>& actual, const std::vector<float>& expected,
                            const std::string& label) {
        // The length is a check of its own, as it fixes the frame on which the run ends. It also
        // stops the loop below from reading past the shorter trace; a failure leaves only this
        // helper, not the calling test.
        ASSERT_EQ(actual.size(), expected.size()) << label;
        for (size_t i = 0; i < actual.size(); ++i) {
            // NaN compares unequal even to itself, so the restored mark needs its own test. A NaN
            // where a number is expected fails the near comparison.
            if (std::isnan(expected[i]))
                EXPECT_TRUE(std::isnan(actual[i])) << label << " frame " << i << ": " << actual[i];
            else
                EXPECT_NEAR(actual[i], expected[i], 1e-3f) << label << " frame " << i;
        }
    }

    PostProcessingManager* manager = nullptr;
    // Owned by the resource system and shared with the volumes, so tests see through it whatever a
    // run writes.
    PostProcessProfile* global = nullptr;
    Host* host = nullptr;
};

TEST_F(PostProcessingManagerTest, EachModeFollowsItsCourseAndGivesTheValuesBack) {
    AddGlobalVolume("Volume", global);
    struct Case {
        const char* label;
        AnimateMode mode;
        float factor;
        std::vector<float> expected;
    };
    // The factor stretches both durations: at 2 the way up takes 16 frames and the way down 8, so
    // the steps are 1/16 and 1/8. A run that plays once never shows full strength, because the
    // frame that would reach 1 already restores; the reversing mode does show it, as the turning
    // point.
    const Case cases[] = {
        // 0.5 s at factor 2: full strength after 1 s, then straight back to what it found.
        {"once x2", AnimateMode::PlayOnce, 2.0f, Join({Ramp(0, 15.0f / 16, 1.0f / 16), {RESTORED}})},
        {"once", AnimateMode::PlayOnce, 1.0f, Join({Ramp(0, 7.0f / 8, 1.0f / 8), {RESTORED}})},
        // Up over the play duration, down over the cancel duration.
        {"reverse", AnimateMode::PlayOnceAndReverse, 1.0f,
         Join({Ramp(0, 1, 1.0f / 8), Ramp(0.75f, 0.25f, 0.25f), {RESTORED}})},
        {"reverse x2", AnimateMode::PlayOnceAndReverse, 2.0f,
         Join({Ramp(0, 1, 1.0f / 16), Ramp(0.875f, 0.125f, 0.125f), {RESTORED}})},
    };
    for (const Case& c : cases) {
        VolumeAnimationProfile* profile = Profile(c.label, c.mode, {"Vignette"});
        ASSERT_TRUE(manager->PlayAnimation(*host, *profile, c.factor)) << c.label;
        // The setting is switched on by the call itself, before any frame has run.
        EXPECT_TRUE(global->TryGet<Vignette>()->active) << c.label;
        ExpectTrace(Trace(), c.expected, c.label);
        EXPECT_FALSE(global->TryGet<Vignette>()->active) << c.label;
        // Cases share one host and one profile, so a routine or value left over from one would
        // spoil the next.
        EXPECT_EQ(host->RunningRoutineCount(), 0u) << c.label;
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PostProcessingManagerTest, CancellingReversesFromTheProgressReached) {
    AddGlobalVolume("Volume", global);
    VolumeAnimationProfile* held = Profile("Held", AnimateMode::PlayUntilManualStop, {"Vignette"});
    manager->PlayAnimation(*host, *held, 2.0f);
    // Sixteen frames cover 0.5 s at factor 2, and ten more show that the value stays at the top
    // instead of ending.
    Step(16 + 10, DT);
    EXPECT_FLOAT_EQ(Intensity().value, 1.0f);  // held at full strength
    EXPECT_EQ(manager->AnimPlayers()[0].State(), State::Playing);

    Host* other = SceneObject::Create("Other")->AddComponent<Host>();
    VolumeAnimationProfile* once = Profile("Once", AnimateMode::PlayOnce, {"Vignette"});
    // A run is found by host and profile together, so neither the right profile with another host
    // nor the right host with another profile may stop it.
    EXPECT_FALSE(manager->CancelAnimation(*other, *held));
    EXPECT_FALSE(manager->CancelAnimation(*host, *once));
    // Full strength appears twice in the trace below: once right after this call and once after
    // the next frame. The fall begins on the frame after that.
    ASSERT_TRUE(manager->CancelAnimation(*host, *held));
    EXPECT_EQ(manager->AnimPlayers()[0].State(), State::Cancelling);
    // 0.25 s x 2: eight frames of a sixteenth from full strength to nothing.
    ExpectTrace(Trace(), Join({{1.0f}, Ramp(1, 0.125f, 0.125f), {RESTORED}}), "held");
    // The run is over, so there is nothing left to match and the call reports false.
    EXPECT_FALSE(manager->CancelAnimation(*host, *held));

    // Cancelled on the way up, the next frame still moves on (to a half), then the way down is scaled
    // by the half reached: 0.5 x 0.25 s, two frames.
    manager->PlayAnimation(*host, *once);
    // Three of eight frames put the progress at 0.375, the first value expected below.
    Step(3, DT);
    ASSERT_TRUE(manager->CancelAnimation(*host, *once));
    ExpectTrace(Trace(), {0.375f, 0.5f, RESTORED}, "once");
}

TEST_F(PostProcessingManagerTest, CancelAllGivesEveryParameterBackInTheSameFrame) {
    AddGlobalVolume("Volume", global);
    Host* other = SceneObject::Create("Other")->AddComponent<Host>();
    manager->PlayAnimation(*host, *Profile("Up", AnimateMode::PlayUntilManualStop, {"Vignette", "Exposure"}));
    // The vignette is now at 0.2 + 0.8 x 3/8 = 0.5, which is what the next run over it finds and
    // remembers. If the first run gave back 0.2 and the second then gave back 0.5, the value would
    // end wrong, so the order of giving back matters.
    Step(3, DT);
    // A later run over the same parameter remembers the value the first one had reached.
    manager->PlayAnimation(*other, *Profile("Down", AnimateMode::PlayOnceAndReverse, {"VignetteDown"}));
    // Two seconds of play keep this run going when everything is cancelled.
    manager->PlayAnimation(*other, *Profile("Grey", AnimateMode::PlayOnce, {"Saturation"}, 2.0f));
    Step(3, DT);
    // Confirms that the values have really moved; otherwise the restore checks after the cancel
    // would pass without proving anything.
    ASSERT_NE(Intensity().value, 0.2f);
    ASSERT_NE(global->TryGet<ColorGrading>()->postExposure.value, 0.0f);

    manager->CancelAllAnimations();
    EXPECT_FLOAT_EQ(Intensity().value, 0.2f);
    EXPECT_FALSE(Intensity().overrideState);
    EXPECT_FALSE(global->TryGet<Vignette>()->active);
    auto* grading = global->TryGet<ColorGrading>();
    ASSERT_NE(grading, nullptr);
    // The profile had no colour grading at first. The setting added for the effect stays in the
    // profile, but switched off.
    EXPECT_FALSE(grading->active);
    EXPECT_FLOAT_EQ(grading->postExposure.value, 0.0f);
    EXPECT_FLOAT_EQ(grading->saturation.value, 0.0f);
    EXPECT_FALSE(grading->postExposure.overrideState || grading->saturation.overrideState);
    EXPECT_FALSE(AnyActive());
    EXPECT_EQ(host->RunningRoutineCount() + other->RunningRoutineCount(), 0u);
    // More frames would expose a routine that survived the cancel and went on writing.
    Step(10, DT);
    EXPECT_FLOAT_EQ(Intensity().value, 0.2f);
}

TEST_F(PostProcessingManagerTest, TheSameProfileRunAgainWhileItFadesOutDrivesTheValueAndEndsRestored) {
    AddGlobalVolume("Volume", global);
    Host* other = SceneObject::Create("Other")->AddComponent<Host>();
    VolumeAnimationProfile* held = Profile("Held", AnimateMode::PlayUntilManualStop, {"Vignette"});
    // Both passes use the same profile and hosts, so the second also relies on the first having
    // restored everything.
    for (bool cancelAll : {false, true}) {
        SCOPED_TRACE(cancelAll ? "cancelled all at once" : "each run ends by itself");
        manager->PlayAnimation(*host, *held);
        Step(8, DT);
        manager->CancelAnimation(*host, *held);
        // The first of these frames still holds full strength and the second drops a quarter,
        // since the way down takes four frames.
        Step(2, DT);
        // The second run starts from what the fading one reached: three quarters of the way up.
        ASSERT_TRUE(manager->PlayAnimation(*other, *held));
        // Three quarters of the way from 0.2 to 1 is 0.2 + 0.8 x 0.75 = 0.8. Starting a run must
        // not make the value jump.
        EXPECT_NEAR(Intensity().value, 0.8f, 1e-5f);
        if (cancelAll) {
            Step(1, DT);
            manager->CancelAllAnimations();
        } else {
            std::vector<float> values;
            for (int i = 0; i < 12; ++i) {
                Step(1, DT);
                values.push_back(Intensity().value);
            }
            // One of the four falling frames had passed before the second run started, which
            // leaves three. The first run's end must not pull the value back to 0.2 while the
            // second still drives it.
            EXPECT_FALSE(manager->AnimPlayers()[0].IsActive()) << "the first run ended on the third frame";
            // Up over eight frames, before and after the first run ended, then held.
            for (size_t i = 1; i < 8; ++i) EXPECT_GT(values[i], values[i - 1]) << "frame " << i;
            EXPECT_FLOAT_EQ(values.back(), 1.0f);
            // The override and the active flag belong to whichever run is still going, so the
            // first run's end may not clear them.
            EXPECT_TRUE(Intensity().overrideState);
            EXPECT_TRUE(global->TryGet<Vignette>()->active);
            manager->CancelAnimation(*other, *held);
            // Eight frames are more than enough for the holding frame and the four falling ones.
            Step(8, DT);
        }
        EXPECT_FALSE(AnyActive());
        EXPECT_FLOAT_EQ(Intensity().value, 0.2f);
        EXPECT_FALSE(Intensity().overrideState);
        EXPECT_FALSE(global->TryGet<Vignette>()->active);
    }
}

TEST_F(PostProcessingManagerTest, AFifthRequestIsDroppedUntilAPlayerIsFree) {
    AddGlobalVolume("Volume", global);
    // Four different effects occupy all four players without sharing a parameter.
    const char* kinds[] = {"Vignette", "Exposure", "Saturation", "Chromatic"};
    for (const char* kind : kinds)
        EXPECT_TRUE(manager->PlayAnimation(*host, *Profile(kind, AnimateMode::PlayOnce, {kind})));
    VolumeAnimationProfile* fifth = Profile("Distortion", AnimateMode::PlayOnce, {"Distortion"});
    EXPECT_FALSE(manager->PlayAnimation(*host, *fifth));
    EXPECT_FALSE(manager->TryPlayAnimation(*host, fifth));
    // A refused request must leave no trace: it is not queued, adds no setting to the profile and
    // logs nothing.
    EXPECT_FALSE(global->Has<LensDistortion>());
    EXPECT_TRUE(log.Entries().empty());

    // All four runs last 0.5 s, so they end together on the eighth frame.
    Step(8, DT);
    EXPECT_FALSE(AnyActive());
    EXPECT_TRUE(manager->PlayAnimation(*host, *fifth));
    EXPECT_TRUE(global->Has<LensDistortion>());
    // The search for a free player starts from the first one.
    EXPECT_EQ(manager->AnimPlayers()[0].AnimProfile(), fifth);
}

TEST_F(PostProcessingManagerTest, TryPlayRefusesAMissingProfileAndTinyFactors) {
    AddGlobalVolume("Volume", global);
    VolumeAnimationProfile* profile = Profile("Once", AnimateMode::PlayOnce, {"Vignette"});
    struct Case {
        VolumeAnimationProfile* profile;
        float factor;
        bool plays;
    };
    // The limit is 0.01 and counts as allowed. That case has to stay last, because it leaves a run
    // active and the earlier cases expect every player to be idle.
    const Case cases[] = {{profile, 0.0099f, false},       {profile, 0.0f, false}, {profile, -1.0f, false},
                          {profile, std::nanf(""), false}, {nullptr, 1.0f, false}, {profile, 0.01f, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(manager->TryPlayAnimation(*host, c.profile, c.factor), c.plays) << c.factor;
        EXPECT_EQ(AnyActive(), c.plays) << c.factor;
        EXPECT_EQ(Intensity().overrideState, c.plays) << c.factor;
    }
    // 0.01 of 0.5 s is done within the next frame.
    Step(1, DT);
    EXPECT_FALSE(AnyActive());
    EXPECT_FALSE(Intensity().overrideState);
}

TEST_F(PostProcessingManagerTest, WithoutAGlobalVolumeItWarnsAndPlaysWithNothingToDrive) {
    VolumeAnimationProfile* profile = Profile("Once", AnimateMode::PlayOnce, {"Vignette"});
    EXPECT_TRUE(manager->PlayAnimation(*host, *profile));
    EXPECT_TRUE(log.Contains("No Global Volume active in the scene.", LogLevel::Warning));
    // Exactly one entry shows that the warning comes once per request and not on every frame.
    EXPECT_EQ(log.Entries().size(), 1u);
    // The run still takes a player and uses up its time, but with no profile it leaves the
    // vignette alone.
    EXPECT_EQ(manager->AnimPlayers()[0].VolumeProfile(), nullptr);
    Step(8, DT);
    EXPECT_FALSE(AnyActive());
    EXPECT_FALSE(Intensity().overrideState);
    EXPECT_FLOAT_EQ(Intensity().value, 0.2f);
}

TEST_F(PostProcessingManagerTest, UnscaledRunsGoOnWhileTheGameIsPaused) {
    AddGlobalVolume("Volume", global);
    VolumeAnimationProfile* profile = Profile("Once", AnimateMode::PlayOnce, {"Vignette"});
    Time::SetTimeScale(0.0f);
    for (bool unscaled : {false, true}) {
        // With time stopped, the scaled run of the first pass never ends by itself, so it has to
        // be cleared before the second.
        manager->CancelAllAnimations();
        manager->PlayAnimation(*host, *profile, 1.0f, unscaled);
        Step(4, DT);
        // Four of eight frames give the unscaled run 0.2 + 0.8 x 0.5 = 0.6, while the scaled one
        // is active but stuck at its start.
        EXPECT_FLOAT_EQ(Intensity().value, unscaled ? 0.6f : 0.2f) << unscaled;
        EXPECT_TRUE(AnyActive()) << unscaled;
    }
}

TEST_F(PostProcessingManagerTest, APlayerWhoseHostGoesIsFreeAndItsEffectGivenBack) {
    AddGlobalVolume("Volume", global);
    VolumeAnimationProfile* held = Profile("Held", AnimateMode::PlayUntilManualStop, {"Vignette"});
    // Destroying the host and merely deactivating it must have the same result.
    for (bool destroy : {true, false}) {
        Host* doomed = SceneObject::Create("Doomed")->AddComponent<Host>();
        manager->PlayAnimation(*doomed, *held);
        // This run takes the second player and belongs to a host that stays, so it shows that only
        // the lost host's run is ended.
        manager->PlayAnimation(*host, *Profile("Grey", AnimateMode::PlayUntilManualStop, {"Saturation"}));
        Step(4, DT);
        ASSERT_GT(Intensity().value, 0.2f);
        if (destroy)
            Object::Destroy(&doomed->GetSceneObject());
        else
            doomed->GetSceneObject().SetActive(false);
        Step(1, DT);
        EXPECT_FLOAT_EQ(Intensity().value, 0.2f) << destroy;
        EXPECT_FALSE(Intensity().overrideState) << destroy;
        // A reference, not a copy, so the checks after the replay below read the same player's new
        // state.
        const auto& first = manager->AnimPlayers()[0];
        EXPECT_FALSE(first.IsActive()) << destroy;
        EXPECT_EQ(first.Behaviour(), nullptr) << destroy;
        EXPECT_TRUE(manager->AnimPlayers()[1].IsActive()) << destroy;

        // The freed player is the first one picked again.
        EXPECT_TRUE(manager->PlayAnimation(*host, *held));
        EXPECT_EQ(first.Behaviour(), host) << destroy;
        // Frees both players, so that the next pass again gets the first one for its doomed host.
        manager->CancelAllAnimations();
    }
}

TEST_F(PostProcessingManagerTest, AnInactiveHostStartsNothing) {
    AddGlobalVolume("Volume", global);
    host->GetSceneObject().SetActive(false);
    EXPECT_FALSE(manager->PlayAnimation(*host, *Profile("Once", AnimateMode::PlayOnce, {"Vignette"})));
    EXPECT_FALSE(AnyActive());
    // The refusal has to come before the effect is applied, so even the active flag stays off.
    EXPECT_FALSE(global->TryGet<Vignette>()->active);
    EXPECT_FALSE(Intensity().overrideState);
}

TEST_F(PostProcessingManagerTest, TheProfileStackKeepsOneEntryPerProfileAndSkipsDestroyedOnes) {
    PostProcessProfile* other = Resources::Load<PostProcessProfile>("Other");
    EXPECT_EQ(manager->GetActiveProfile(), nullptr);
    manager->RegisterGlobalProfile(nullptr);
    manager->RegisterGlobalProfile(global);
    manager->RegisterGlobalProfile(other);
    // Registering a profile again keeps its old place: the stack stays global then other, and
    // other remains the active one. Null is ignored both here and when unregistering.
    manager->RegisterGlobalProfile(global);
    EXPECT_EQ(manager->ProfileStack().size(), 2u);
    EXPECT_EQ(manager->GetActiveProfile(), other);

    manager->UnregisterGlobalProfile(nullptr);
    manager->UnregisterGlobalProfile(other);
    EXPECT_EQ(manager->GetActiveProfile(), global);
    manager->RegisterGlobalProfile(other);
    // Unloading destroys the profile while it is on top of the stack. The lookup then falls
    // through to the one below, and the dead entry no longer counts.
    Resources::Unload("Other");
    EXPECT_EQ(manager->GetActiveProfile(), global);
    EXPECT_EQ(manager->ProfileStack().size(), 1u);
}

TEST_F(PostProcessingManagerTest, GlobalVolumesRegisterWhileEnabledAndTheLastOneIsActive) {
    PostProcessProfile* other = Resources::Load<PostProcessProfile>("Other");
    SceneObject* first = AddGlobalVolume("First", global);
    // The helper never sets this flag, so it is the GlobalVolume that turned it on.
    EXPECT_TRUE(first->GetComponent<PostProcessVolume>()->isGlobal);
    SceneObject* second = AddGlobalVolume("Second", other);
    // Shares its profile with the first volume, which neither adds an entry nor moves the profile
    // above the second volume's.
    SceneObject* again = AddGlobalVolume("Again", global);
    EXPECT_EQ(manager->ProfileStack().size(), 2u);
    EXPECT_EQ(manager->GetActiveProfile(), other);

    Object::Destroy(second);
    // Destruction is deferred, so a frame has to pass before the volume unregisters.
    Step();
    EXPECT_EQ(manager->GetActiveProfile(), global);

    // A profile two volumes share stays while either is enabled. The profile registered is the one
    // unregistered, even after the volume was given another.
    again->GetComponent<GlobalVolume>()->SetEnabled(false);
    EXPECT_EQ(manager->GetActiveProfile(), global);
    // Puts the other profile back so that a mistake would show: if disabling the first volume
    // unregistered its present profile, this one would go and the global one would stay active.
    manager->RegisterGlobalProfile(other);
    first->GetComponent<PostProcessVolume>()->profile = other;
    first->GetComponent<GlobalVolume>()->SetEnabled(false);
    EXPECT_EQ(manager->GetActiveProfile(), other);
    EXPECT_EQ(manager->ProfileStack().size(), 1u);

    SceneObject* bare = SceneObject::Create("Bare");
    // This object is active from the start, so the missing volume is reported as soon as the
    // component is added.
    bare->AddComponent<GlobalVolume>();
    EXPECT_TRUE(log.Contains("A GlobalVolume needs a PostProcessVolume on its object.", LogLevel::Warning));
}

TEST_F(PostProcessingManagerTest, StartUpMakesAFreshManagerEvenWhenContentHasOne) {
    // SetUp has already made a manager and loaded profiles, so the resources are reset before the
    // start-up hooks run. The pointers kept by the fixture are not used after this.
    Resources::Reset();
    content.Resource("Managers/PostProcessingManager", R"({"$type": "PostProcessingManager"})");
    engine::StartupHooks::RunAll();
    ASSERT_NE(PostProcessingManager::Instance(), nullptr);
    EXPECT_EQ(PostProcessingManager::Instance()->ResourcePath(), "");
    EXPECT_EQ(PostProcessingManager::Instance()->AnimPlayers().size(), 4u);
}

// Has no content folder of its own, so the profiles come from the game's real content.
class ShippedPostProcessingContent : public testing_support::EngineTest {};

TEST_F(ShippedPostProcessingContent, LoadsCleanlyAndEveryProfilePlaysOnTheGlobalProfile) {
    PostProcessProfile* global = Resources::Load<PostProcessProfile>("PostProcessing/GlobalProfile");
    ASSERT_NE(global, nullptr);
    // Taken before any run, as the reference for what every effect must give back.
    const nlohmann::json before = global->SaveToJson();
    PostProcessingManager::CreateInstance();
    PostProcessingManager* manager = PostProcessingManager::Instance();
    // Registers the profile directly, which makes a volume object in the scene unnecessary.
    manager->RegisterGlobalProfile(global);
    auto* host = SceneObject::Create("Host")->AddComponent<Host>();

    std::vector<VolumeAnimationProfile*> profiles =
        Resources::LoadAll<VolumeAnimationProfile>("PostProcessing");
    ASSERT_FALSE(profiles.empty());
    for (VolumeAnimationProfile* profile : profiles) {
        ASSERT_FALSE(profile->Animations().empty()) << profile->ResourcePath();
        // An empty entry means that an animation path in the profile did not lead to an asset.
        for (const auto& animation : profile->Animations()) EXPECT_TRUE(animation) << profile->ResourcePath();
        EXPECT_TRUE(manager->PlayAnimation(*host, *profile)) << profile->ResourcePath();
        Simulate(2.0f);
        // Ends the runs that hold until stopped, so each profile starts with free players and
        // restored values.
        manager->CancelAllAnimations();
    }
    // The message part is evaluated only when the check fails, so the first entry is never read
    // from an empty log.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;

    // Settings the effects added stay, switched off; the ones the profile had are as they were.
    const nlohmann::json now = global->SaveToJson()["settings"];
    for (const auto& settings : before["settings"]) {
        // Settings are matched by kind and not by position, since the effects may have added
        // others to the list.
        auto same = std::find_if(now.begin(), now.end(),
                                 [&](const auto& s) { return s["kind"] == settings["kind"]; });
        ASSERT_NE(same, now.end());
        EXPECT_EQ(*same, settings);
    }
    // At least one setting must have been added, or the loop below would check nothing.
    EXPECT_GT(now.size(), before["settings"].size());
    for (const auto& settings : now) {
        const bool added = std::none_of(before["settings"].begin(), before["settings"].end(),
                                        [&](const auto& s) { return s["kind"] == settings["kind"]; });
        if (added) {
            EXPECT_FALSE(settings["active"].get<bool>()) << settings["kind"];
        }
    }
}
