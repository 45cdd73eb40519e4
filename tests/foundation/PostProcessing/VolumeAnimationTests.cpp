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

const AnimationCurve LINEAR{Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1)};

VolumeParameterAnimation<float> LinearTo(float target) {
    VolumeParameterAnimation<float> animation;
    animation.SetTargetValue(target);
    animation.SetAnimation(LINEAR);
    return animation;
}

}  // namespace

TEST(VolumeParameterAnimation, MovesFromTheValueFoundTowardsTheTargetAndGivesItBack) {
    Vignette settings;
    settings.intensity = {0.2f, false};
    VolumeParameterAnimation<float> animation = LinearTo(0.6f);

    ASSERT_EQ(animation.SetParameter(settings, settings.intensity), &animation);
    EXPECT_TRUE(settings.intensity.overrideState);
    for (float t : {0.0f, 0.25f, 1.0f}) {
        animation.Animate(t);
        EXPECT_NEAR(settings.intensity.value, 0.2f + 0.4f * t, 1e-5f) << t;
    }
    animation.Dispose();
    EXPECT_FLOAT_EQ(settings.intensity.value, 0.2f);
    EXPECT_FALSE(settings.intensity.overrideState);
    animation.Animate(1.0f);  // unbound now
    EXPECT_FLOAT_EQ(settings.intensity.value, 0.2f);

    animation.SetEnabled(false);
    EXPECT_EQ(animation.SetParameter(settings, settings.intensity), nullptr);
    EXPECT_FALSE(settings.intensity.overrideState);
}

TEST(VolumeParameterAnimation, NeverWritesAParameterWhoseSettingsLeftTheirProfile) {
    auto profile = DataAsset::CreateInstance<PostProcessProfile>();
    Vignette* settings = profile->Add<Vignette>();
    VolumeParameterAnimation<float> animation = LinearTo(1.0f);
    animation.SetParameter(*settings, settings->intensity);
    profile->Remove<Vignette>();
    EXPECT_FALSE(animation.IsBound());
    animation.Animate(0.5f);  // the sanitizer build sees any write into the freed settings
    animation.Dispose();
}

TEST(VolumeParameterAnimationCollection, TakesEachEnabledAnimationOnce) {
    VolumeParameterAnimation<float> first;
    VolumeParameterAnimation<float> disabled;
    disabled.SetEnabled(false);
    VolumeParameterAnimationCollection collection;

    EXPECT_FALSE(collection.Add(nullptr));
    EXPECT_FALSE(collection.Add(&disabled));
    EXPECT_TRUE(collection.Add(&first));
    EXPECT_FALSE(collection.CanAdd(&first));
    EXPECT_FALSE(collection.Add(&first));
    EXPECT_EQ(collection.Count(), 1);
    EXPECT_EQ(collection[0], &first);
    EXPECT_THROW(collection[1], std::out_of_range);
    EXPECT_TRUE(collection.Remove(&first));
    EXPECT_FALSE(collection.Remove(&first));
    EXPECT_EQ(collection.Count(), 0);
}

class VolumeAnimationTest : public ContentFolderTest {
protected:
    // A volume animation asset of `type` whose parameter animation `field` runs linearly to `target`.
    // `others` adds members to the asset.
    VolumeAnimation<>* Linear(const std::string& type, const std::string& field, float target,
                              const std::string& others = "") {
        const std::string path = "Animations/" + type + field;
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
        parameter->value = 2.0f;
        const nlohmann::json before = fresh->SaveToJson();

        animation->SetProfile(fresh.get());
        animation->Animate(0.5f);
        EXPECT_NEAR(parameter->value, 5.0f, 1e-5f) << c.type << c.field;
        EXPECT_TRUE(parameter->overrideState) << c.type << c.field;
        nlohmann::json during = fresh->SaveToJson();
        int changed = 0;
        for (size_t s = 0; s < before["settings"].size(); ++s)
            for (auto& [name, value] : before["settings"][s].items())
                changed += during["settings"][s][name] != value;
        EXPECT_EQ(changed, 1) << c.type << c.field << ": only the parameter moves";

        animation->Dispose(fresh.get());
        EXPECT_EQ(fresh->SaveToJson(), before) << c.type << c.field;
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(VolumeAnimationTest, FocusRangeAnimationsDriveNothing) {
    content.Resource("Animations/Range", R"({"$type": "DepthOfFieldAnimation",
        "_aperture": {"_enabled": false}, "_focusDistance": {"_enabled": false},
        "_nearFocusStart": {"_targetValue": 9, "_animation": [[0, 1], [1, 1]]},
        "_farFocusEnd": {"_targetValue": 9, "_animation": [[0, 1], [1, 1]]}})");
    auto* animation = Resources::Load<VolumeAnimation<>>("Animations/Range");
    ASSERT_NE(animation, nullptr);
    profile->Add<DepthOfField>();
    const nlohmann::json before = profile->SaveToJson();
    animation->SetProfile(profile.get());
    animation->Animate(1.0f);
    EXPECT_EQ(profile->SaveToJson(), before);
}

TEST_F(VolumeAnimationTest, SettingsAreOnForTheRunAndAfterwardsAsTheyWereFound) {
    VolumeAnimation<>* animation = Linear("VignetteAnimation", "_intensity", 1.0f);
    struct Case {
        bool present;
        bool active;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        profile = DataAsset::CreateInstance<PostProcessProfile>();
        if (c.present) profile->Add<Vignette>()->active = c.active;
        animation->SetProfile(profile.get());
        ASSERT_TRUE(profile->Has<Vignette>());
        EXPECT_TRUE(profile->TryGet<Vignette>()->active);
        animation->Dispose(profile.get());
        // Settings added for the run stay in the profile, switched off.
        ASSERT_TRUE(profile->Has<Vignette>()) << c.present;
        EXPECT_EQ(profile->TryGet<Vignette>()->active, c.active) << c.present;
    }
    animation->SetProfile(nullptr);  // nothing to drive
    animation->Animate(1.0f);
    animation->Dispose(nullptr);
}

TEST_F(VolumeAnimationTest, ProfilesReadTheirModeAndAnimationsAndRefuseUnknownModes) {
    Linear("VignetteAnimation", "_intensity", 1.0f);
    content.Resource("Profiles/Held", R"({"$type": "VolumeAnimationProfile", "_mode": 2, "_cancelDuration": 1,
        "_animations": ["Animations/VignetteAnimation_intensity"]})");
    content.Resource("Profiles/Odd", R"({"$type": "VolumeAnimationProfile", "_mode": 7})");
    auto* held = Resources::Load<VolumeAnimationProfile>("Profiles/Held");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Mode(), AnimateMode::PlayUntilManualStop);
    EXPECT_FLOAT_EQ(held->PlayDuration(), 0.5f);
    EXPECT_FLOAT_EQ(held->CancelDuration(), 1.0f);
    ASSERT_EQ(held->Animations().size(), 1u);
    EXPECT_EQ(held->Animations()[0].Get(),
              Resources::Load<VolumeAnimation<>>("Animations/VignetteAnimation_intensity"));
    EXPECT_TRUE(log.Entries().empty());

    auto* odd = Resources::Load<VolumeAnimationProfile>("Profiles/Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->Mode(), AnimateMode::PlayOnce);
    EXPECT_TRUE(log.Contains("Profiles/Odd.json: field '_mode' keeps its default", LogLevel::Error));
}
