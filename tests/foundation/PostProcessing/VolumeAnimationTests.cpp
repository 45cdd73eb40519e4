/*
 * Runs animations on post-processing parameters and checks the values they write and what they
 * hand back at the end. An animation is a reusable record: SetParameter starts a run on one
 * parameter, Animate moves the value from the one it found towards the target, and Dispose
 * restores the value and the override flag. A VolumeParameterAnimationCollection groups such runs,
 * and StackOver orders two collections that hold the same parameter. The later tests load
 * animations and profiles from JSON they write themselves, then check which settings are touched
 * and how a bad mode is logged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Rendering/PostProcessing/PostProcessProfile.h"
#include "foundation/PostProcessing/DepthOfFieldAnimation.h"
#include "foundation/PostProcessing/VolumeAnimationProfile.h"
#include "foundation/PostProcessing/VolumeParameterAnimationCollection.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

namespace {

// With slope 1 at both keys the curve returns its own time, 0.25 at 0.25. Expected values below
// can therefore be worked out as found + (target - found) * t.
const AnimationCurve LINEAR{Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1)};

VolumeParameterAnimation<float> LinearTo(float target) {
    VolumeParameterAnimation<float> animation;
    animation.SetTargetValue(target);
    animation.SetAnimation(LINEAR);
    return animation;
}

}  // namespace

TEST(VolumeParameterAnimation, EachBindingMovesFromTheValueItFoundAndGivesItBack) {
    Vignette first;
    first.intensity = {0.2f, false};
    Vignette second;
    second.intensity = {0.4f, true};
    // The record holds the target 0.6 but no start, so the two runs differ by what they find: one
    // covers 0.2 to 0.6, the other 0.4 to 0.6.
    const VolumeParameterAnimation<float> animation = LinearTo(0.6f);

    // One record, two runs at once: each keeps what it found.
    auto a = animation.SetParameter(first, first.intensity);
    auto b = animation.SetParameter(second, second.intensity);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(first.intensity.overrideState);
    // The second run gets half the time of the first, so shared progress would show. At t = 0.25
    // the first is at 0.2 + 0.4 * 0.25 = 0.3 and the second at 0.4 + 0.2 * 0.125 = 0.425.
    for (float t : {0.0f, 0.25f, 1.0f}) {
        a->Animate(t);
        b->Animate(t / 2);
        EXPECT_NEAR(first.intensity.value, 0.2f + 0.4f * t, 1e-5f) << t;
        EXPECT_NEAR(second.intensity.value, 0.4f + 0.2f * t / 2, 1e-5f) << t;
    }
    a->Dispose();
    EXPECT_FLOAT_EQ(first.intensity.value, 0.2f);
    EXPECT_FALSE(first.intensity.overrideState);
    a->Animate(1.0f);  // given back: writes nothing more
    a->Dispose();
    EXPECT_FLOAT_EQ(first.intensity.value, 0.2f);
    b.reset();  // dropped without Dispose, it still gives back
    EXPECT_FLOAT_EQ(second.intensity.value, 0.4f);
    EXPECT_TRUE(second.intensity.overrideState);

    VolumeParameterAnimation<float> disabled = LinearTo(0.6f);
    disabled.SetEnabled(false);
    // A disabled animation hands out no run and leaves the override flag alone, so callers have to
    // expect null.
    EXPECT_EQ(disabled.SetParameter(first, first.intensity), nullptr);
    EXPECT_FALSE(first.intensity.overrideState);
}

TEST(VolumeParameterAnimation, NeverWritesAParameterWhoseSettingsLeftTheirProfile) {
    auto profile = DataAsset::CreateInstance<PostProcessProfile>();
    // The profile owns the settings, so this pointer dangles once Remove has run. The run has to
    // notice that by itself; there is no assertion for it, so a failure shows as a crash or a
    // sanitizer report.
    Vignette* settings = profile->Add<Vignette>();
    auto hold = LinearTo(1.0f).SetParameter(*settings, settings->intensity);
    profile->Remove<Vignette>();
    hold->Animate(0.5f);  // the sanitizer build sees any write into the freed settings
    hold->Dispose();
}

TEST(VolumeParameterAnimationCollection, RunsOnOneParameterGiveBackTheFirstOnesValueWhicheverEndsFirst) {
    Vignette settings;
    settings.intensity = {0.2f, false};
    const VolumeParameterAnimation<float> up = LinearTo(1.0f);
    const VolumeParameterAnimation<float> down = LinearTo(0.0f);
    // Both passes can share one Vignette because each ends by checking that 0.2 and the cleared
    // override flag are back.
    for (bool olderEndsFirst : {true, false}) {
        SCOPED_TRACE(olderEndsFirst ? "older ends first" : "newer ends first");
        VolumeParameterAnimationCollection older;
        ASSERT_TRUE(older.Add(up.SetParameter(settings, settings.intensity)));
        older.Animate(0.5f);  // 0.6
        VolumeParameterAnimationCollection newer;
        // Added after the older run has moved, so this run starts from 0.6, while the value to
        // give back in the end is still 0.2.
        newer.Add(down.SetParameter(settings, settings.intensity));
        newer.StackOver(older);

        // Only the newest run writes, from the 0.6 it found.
        older.Animate(0.75f);
        // 0.6 + (0 - 0.6) * 0.5 = 0.3. Had the older run still been writing, its two calls would
        // have left 0.8 and then 1.0.
        newer.Animate(0.5f);
        older.Animate(1.0f);
        EXPECT_NEAR(settings.intensity.value, 0.3f, 1e-5f);

        (olderEndsFirst ? older : newer).Dispose();
        if (olderEndsFirst) {
            // 0.6 * (1 - 0.25) = 0.45: the end of the older run changes neither the start nor the
            // target of the newer one.
            newer.Animate(0.25f);
            EXPECT_NEAR(settings.intensity.value, 0.45f, 1e-5f) << "goes on from what it found";
        } else {
            // With the newer run gone, the older one writes again from its own start: 0.2 + 0.8 *
            // 0.25 = 0.4.
            older.Animate(0.25f);
            EXPECT_NEAR(settings.intensity.value, 0.4f, 1e-5f) << "drives again";
        }
        (olderEndsFirst ? newer : older).Dispose();
        EXPECT_FLOAT_EQ(settings.intensity.value, 0.2f);
        EXPECT_FALSE(settings.intensity.overrideState);
    }

    // Within one run the same: a second hold on a value stacks over the first.
    VolumeParameterAnimationCollection both;
    // Nothing is animated between the two calls, so both runs find 0.2. At 0.5 the second alone
    // decides the value, 0.2 + (0 - 0.2) * 0.5 = 0.1, where the first would give 0.6.
    both.Add(up.SetParameter(settings, settings.intensity));
    both.Add(down.SetParameter(settings, settings.intensity));
    // A null run, as a disabled animation returns, is refused and not counted.
    EXPECT_FALSE(both.Add(nullptr));
    ASSERT_EQ(both.Count(), 2);
    EXPECT_THROW(both[2], std::out_of_range);
    both.Animate(0.5f);
    EXPECT_FLOAT_EQ(settings.intensity.value, 0.1f);
    // Ending one run by hand before the collection must still lead back to 0.2, and the collection
    // is empty afterwards.
    both[0].Dispose();
    both.Dispose();
    EXPECT_FLOAT_EQ(settings.intensity.value, 0.2f);
    EXPECT_FALSE(settings.intensity.overrideState);
    EXPECT_EQ(both.Count(), 0);
}

class VolumeAnimationTest : public ContentFolderTest {
protected:
    // A volume animation asset of `type` whose parameter animation `field` runs linearly to `target`.
    // `others` adds members to the asset.
    VolumeAnimation<>* Linear(const std::string& type, const std::string& field, float target,
                              const std::string& others = "") {
        // Type and field together name the file, so a second call with the same pair writes to the
        // same path.
        const std::string path = "Animations/" + type + field;
        // Doubled braces are literal ones for fmt. `others` lands in front of the field, so a
        // non-empty value has to end with its own comma.
        content.Resource(path, fmt::format(R"({{"$type": "{}", {} "{}": {{"_targetValue": {},
                                                "_animation": [[0, 0, 1, 1], [1, 1, 1, 1]]}}}})",
                                           type, others, field, target));
        return Resources::Load<VolumeAnimation<>>(path);
    }

    std::unique_ptr<PostProcessProfile> profile = DataAsset::CreateInstance<PostProcessProfile>();
};

TEST_F(VolumeAnimationTest, EachAnimationDrivesItsOwnParameter) {
    using Read = std::function<FloatParameter*(PostProcessProfile&)>;
    struct Case {
        const char* type;
        const char* field;
        Read parameter;
        const char* others = "";
    };
    const Case cases[] = {
        {"ChromaticAnimation", "_intensity",
         [](auto& p) { return &p.template Add<ChromaticAberration>()->intensity; }},
        // The code's own aperture and focus-distance animations are on; each case switches the other off.
        {"DepthOfFieldAnimation", "_aperture",
         [](auto& p) { return &p.template Add<DepthOfField>()->aperture; },
         R"("_focusDistance": {"_enabled": false},)"},
        {"DepthOfFieldAnimation", "_focusDistance",
         [](auto& p) { return &p.template Add<DepthOfField>()->focusDistance; },
         R"("_aperture": {"_enabled": false},)"},
        {"DistortionAnimation", "_intensity",
         [](auto& p) { return &p.template Add<LensDistortion>()->intensity; }},
        {"ExposureAnimation", "_postExposure",
         [](auto& p) { return &p.template Add<ColorGrading>()->postExposure; }},
        {"SaturationAnimation", "_saturation",
         [](auto& p) { return &p.template Add<ColorGrading>()->saturation; }},
        {"VignetteAnimation", "_intensity", [](auto& p) { return &p.template Add<Vignette>()->intensity; }},
    };
    for (const Case& c : cases) {
        VolumeAnimation<>* animation = Linear(c.type, c.field, 8.0f, c.others);
        ASSERT_NE(animation, nullptr) << c.type;
        auto fresh = DataAsset::CreateInstance<PostProcessProfile>();
        FloatParameter* parameter = c.parameter(*fresh);
        // From 2 to the target 8, half way is 2 + 6 * 0.5 = 5.
        parameter->value = 2.0f;
        // Taken after the value is set, so the comparison after Dispose also covers the 2 and the
        // untouched override flag.
        const nlohmann::json before = fresh->SaveToJson();

        VolumeParameterAnimationCollection run;
        animation->SetProfile(fresh.get(), run);
        run.Animate(0.5f);
        EXPECT_NEAR(parameter->value, 5.0f, 1e-5f) << c.type << c.field;
        EXPECT_TRUE(parameter->overrideState) << c.type << c.field;
        nlohmann::json during = fresh->SaveToJson();
        int changed = 0;
        // Counts the serialized members that differ, over all settings of the profile. Value and
        // override flag both change, yet 1 is expected, as a parameter is written as one member.
        for (size_t s = 0; s < before["settings"].size(); ++s)
            for (auto& [name, value] : before["settings"][s].items())
                changed += during["settings"][s][name] != value;
        EXPECT_EQ(changed, 1) << c.type << c.field << ": only the parameter moves";

        run.Dispose();
        EXPECT_EQ(fresh->SaveToJson(), before) << c.type << c.field;
    }
    EXPECT_TRUE(log.Entries().empty());
}

// With the two working animations off, the target 9 must not turn up anywhere in the profile's
// JSON, even at the end of the curve.
TEST_F(VolumeAnimationTest, FocusRangeAnimationsDriveNothing) {
    content.Resource("Animations/Range", R"({"$type": "DepthOfFieldAnimation",
        "_aperture": {"_enabled": false}, "_focusDistance": {"_enabled": false},
        "_nearFocusStart": {"_targetValue": 9, "_animation": [[0, 1], [1, 1]]},
        "_farFocusEnd": {"_targetValue": 9, "_animation": [[0, 1], [1, 1]]}})");
    auto* animation = Resources::Load<VolumeAnimation<>>("Animations/Range");
    ASSERT_NE(animation, nullptr);
    profile->Add<DepthOfField>();
    const nlohmann::json before = profile->SaveToJson();
    VolumeParameterAnimationCollection run;
    animation->SetProfile(profile.get(), run);
    run.Animate(1.0f);
    EXPECT_EQ(profile->SaveToJson(), before);
}

TEST_F(VolumeAnimationTest, SettingsAreOnForTheRunAndAfterwardsAsTheyWereFound) {
    VolumeAnimation<>* animation = Linear("VignetteAnimation", "_intensity", 1.0f);
    struct Case {
        bool present;
        bool active;
    };
    // Settings that are missing, off and on. In the missing case `active` is the state expected
    // afterwards, not one that was found.
    for (Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        profile = DataAsset::CreateInstance<PostProcessProfile>();
        if (c.present) profile->Add<Vignette>()->active = c.active;
        VolumeParameterAnimationCollection run;
        animation->SetProfile(profile.get(), run);
        ASSERT_TRUE(profile->Has<Vignette>());
        EXPECT_TRUE(profile->TryGet<Vignette>()->active);
        run.Dispose();
        // Settings added for the run stay in the profile, switched off.
        ASSERT_TRUE(profile->Has<Vignette>()) << c.present;
        EXPECT_EQ(profile->TryGet<Vignette>()->active, c.active) << c.present;
    }
    VolumeParameterAnimationCollection none;
    animation->SetProfile(nullptr, none);  // nothing to drive
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(VolumeAnimationTest, ProfilesReadTheirModeAndAnimationsAndRefuseUnknownModes) {
    // Called for the file it writes, which the Held profile below refers to by path.
    Linear("VignetteAnimation", "_intensity", 1.0f);
    // Mode 2 is read as PlayUntilManualStop. No play duration is given, so the 0.5 checked below
    // is the default.
    content.Resource("Profiles/Held", R"({"$type": "VolumeAnimationProfile", "_mode": 2, "_cancelDuration": 1,
        "_animations": ["Animations/VignetteAnimation_intensity"]})");
    content.Resource("Profiles/Odd", R"({"$type": "VolumeAnimationProfile", "_mode": 7})");
    auto* held = Resources::Load<VolumeAnimationProfile>("Profiles/Held");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Mode(), AnimateMode::PlayUntilManualStop);
    EXPECT_FLOAT_EQ(held->PlayDuration(), 0.5f);
    EXPECT_FLOAT_EQ(held->CancelDuration(), 1.0f);
    ASSERT_EQ(held->Animations().size(), 1u);
    // The profile's reference and a direct load give the same object, so the animation is shared
    // and not copied for the profile.
    EXPECT_EQ(held->Animations()[0].Get(),
              Resources::Load<VolumeAnimation<>>("Animations/VignetteAnimation_intensity"));
    // Checked before the Odd profile is loaded, because that load does log an error.
    EXPECT_TRUE(log.Entries().empty());

    // An unknown mode does not fail the load: the asset arrives with PlayOnce, and the error names
    // both file and field.
    auto* odd = Resources::Load<VolumeAnimationProfile>("Profiles/Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->Mode(), AnimateMode::PlayOnce);
    EXPECT_TRUE(log.Contains("Profiles/Odd.json: field '_mode' keeps its default", LogLevel::Error));
}
