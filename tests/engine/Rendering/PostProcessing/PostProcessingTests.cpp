/*
 * Loads post-processing profiles from JSON written into a temporary content folder, and checks
 * what ends up in the settings and what in the log. A profile holds at most one settings object
 * per kind, found by its type or by its kind name. The tests follow such a profile through
 * reading, saving, cloning, editing and sharing between volumes. The log matters as much as the
 * values: a good file must leave it empty, and a bad entry must be reported without losing the
 * rest of the profile.
 */
#include <gtest/gtest.h>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/Template.h"
#include "engine/Rendering/PostProcessing/PostProcessProfile.h"
#include "engine/Rendering/PostProcessing/PostProcessVolume.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

namespace {

// Each entry leaves something different out: the vignette is complete but inactive, focusDistance
// has a value without an override, and saturation has an override without a value.
constexpr const char* PROFILE = R"({"$type": "PostProcessProfile", "settings": [
    {"kind": "Vignette", "active": false, "intensity": {"value": 0.3, "override": true}},
    {"kind": "DepthOfField", "aperture": {"value": 2.8, "override": true}, "focusDistance": {"value": 3}},
    {"kind": "ColorGrading", "saturation": {"override": true}}
]})";

}  // namespace

class PostProcessProfileTest : public ContentFolderTest {};

TEST_F(PostProcessProfileTest, SettingsAreReadByKindAndFoundByType) {
    content.Resource("Profiles/Global", PROFILE);
    PostProcessProfile* profile = Resources::Load<PostProcessProfile>("Profiles/Global");
    ASSERT_NE(profile, nullptr);
    // An empty log shows that the members left out of the JSON are not treated as mistakes.
    EXPECT_TRUE(log.Entries().empty());
    ASSERT_EQ(profile->Settings().size(), 3u);

    Vignette* vignette = nullptr;
    // This form of TryGet fills the pointer passed in and deduces the kind from its type; the form
    // used below names the type and returns the pointer.
    ASSERT_TRUE(profile->TryGet(vignette));
    EXPECT_FALSE(vignette->active);
    EXPECT_FLOAT_EQ(vignette->intensity.value, 0.3f);
    EXPECT_TRUE(vignette->intensity.overrideState);

    // A member left out of a parameter, or a parameter left out of the settings, keeps the code's value.
    auto* depth = profile->TryGet<DepthOfField>();
    ASSERT_NE(depth, nullptr);
    EXPECT_TRUE(depth->active);
    EXPECT_FLOAT_EQ(depth->focusDistance.value, 3.0f);
    EXPECT_FALSE(depth->focusDistance.overrideState);
    // Compared with a freshly built DepthOfField rather than a number, so the test holds if the
    // default is changed in the code.
    EXPECT_FLOAT_EQ(depth->farFocusEnd.value, DepthOfField().farFocusEnd.value);
    auto* grading = profile->TryGet<ColorGrading>();
    ASSERT_NE(grading, nullptr);
    EXPECT_FLOAT_EQ(grading->saturation.value, 0.0f);
    EXPECT_TRUE(grading->saturation.overrideState);

    EXPECT_FALSE(profile->Has<LensDistortion>());
    EXPECT_EQ(profile->TryGet<ChromaticAberration>(), nullptr);
    // Looking up by kind name gives the very object that looking up by type gave, not a copy.
    EXPECT_EQ(profile->Find("Vignette"), vignette);
    EXPECT_EQ(profile->Find("Bloom"), nullptr);
}

TEST_F(PostProcessProfileTest, WritingBackAndCopyingKeepEverySettingApart) {
    content.Resource("Profiles/Global", PROFILE);
    PostProcessProfile* profile = Resources::Load<PostProcessProfile>("Profiles/Global");

    nlohmann::json saved = profile->SaveToJson();
    EXPECT_EQ(saved["$type"], "PostProcessProfile");
    EXPECT_EQ(saved["settings"][0]["kind"], "Vignette");
    // The expected value is written as 0.3f because the parameter holds a float: widened to double
    // it differs from the literal 0.3, and JSON numbers are compared as doubles.
    EXPECT_EQ(saved["settings"][0]["intensity"], nlohmann::json({{"value", 0.3f}, {"override", true}}));
    auto reread = DataAsset::CreateInstance<PostProcessProfile>();
    reread->LoadFromJson(saved);
    // Saving what was reread must give the same JSON, so a member lost on either the way out or
    // the way in shows up here.
    EXPECT_EQ(reread->SaveToJson(), saved);

    std::unique_ptr<PostProcessProfile> copy = profile->CloneAs<PostProcessProfile>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->SaveToJson(), saved);
    Vignette* copied = copy->TryGet<Vignette>();
    ASSERT_NE(copied, nullptr);
    // A different address proves the clone has settings of its own; changing the copy to 0.9 below
    // must then leave the loaded profile at 0.3.
    EXPECT_NE(copied, profile->TryGet<Vignette>());
    copied->intensity.Override(0.9f);
    EXPECT_FLOAT_EQ(profile->TryGet<Vignette>()->intensity.value, 0.3f);
}

TEST_F(PostProcessProfileTest, BadEntriesAreReportedAndLeftOut) {
    struct Case {
        const char* entry;
        const char* message;
    };
    // Each entry is placed after a valid LensDistortion with intensity 0.5. That first entry has
    // to survive in every case, including the last, where the bad entry is a second LensDistortion
    // without an intensity.
    const Case cases[] = {
        {R"({"kind": "Bloom"})", "the effect settings kind 'Bloom' is unknown and left out"},
        {R"({"active": true})", "effect settings are an object with a \"kind\"; one entry is left out"},
        {R"("Vignette")", "effect settings are an object with a \"kind\"; one entry is left out"},
        {R"({"kind": "LensDistortion"})",
         "the effect settings 'LensDistortion' are listed twice; the first are kept"},
    };
    for (const Case& c : cases) {
        log.Clear();
        content.Resource("Profiles/Bad", std::string(R"({"$type": "PostProcessProfile", "settings": [
            {"kind": "LensDistortion", "intensity": {"value": 0.5}}, )") +
                                             c.entry + "]}");
        // Every case reuses the same path, so the profile loaded for the case before has to be
        // dropped, or Load could hand that one back without reading the new file.
        Resources::Unload("Profiles/Bad");
        PostProcessProfile* profile = Resources::Load<PostProcessProfile>("Profiles/Bad");
        ASSERT_NE(profile, nullptr) << c.entry;
        ASSERT_EQ(profile->Settings().size(), 1u) << c.entry;
        EXPECT_FLOAT_EQ(profile->TryGet<LensDistortion>()->intensity.value, 0.5f) << c.entry;
        EXPECT_TRUE(log.Contains(std::string("Profiles/Bad.json: ") + c.message, LogLevel::Error)) << c.entry;
        // Exactly one error per bad entry: the message checked above must not come with further
        // ones.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.entry;
    }

    log.Clear();
    // Here the entries are sound but a parameter is not: one has text where a number belongs, the
    // other is a bare number instead of an object. Both effects stay in the profile with that
    // parameter at its default.
    content.Resource("Profiles/BadValues", R"({"$type": "PostProcessProfile", "settings": [
        {"kind": "Vignette", "intensity": {"value": "strong", "override": true}},
        {"kind": "ColorGrading", "postExposure": 1.5}]})");
    PostProcessProfile* values = Resources::Load<PostProcessProfile>("Profiles/BadValues");
    ASSERT_NE(values, nullptr);
    EXPECT_FLOAT_EQ(values->TryGet<Vignette>()->intensity.value, 0.0f);
    EXPECT_FALSE(values->TryGet<Vignette>()->intensity.overrideState);  // the parameter is refused whole
    EXPECT_FLOAT_EQ(values->TryGet<ColorGrading>()->postExposure.value, 0.0f);
    EXPECT_TRUE(log.Contains("field 'intensity' keeps its default"));
    EXPECT_TRUE(log.Contains("field 'postExposure' keeps its default"));

    content.Resource("Profiles/NotAList",
                     R"({"$type": "PostProcessProfile", "settings": {"kind": "Vignette"}})");
    PostProcessProfile* notAList = Resources::Load<PostProcessProfile>("Profiles/NotAList");
    ASSERT_NE(notAList, nullptr);
    // A settings member of the wrong shape costs the whole list, though the profile itself still
    // loads.
    EXPECT_TRUE(notAList->Settings().empty());
    EXPECT_TRUE(log.Contains("Profiles/NotAList.json: 'settings' is a list of effect settings"));
}

TEST_F(PostProcessProfileTest, AddKeepsOneOfEachKindAndRemovedSettingsAreGoneForHandles) {
    auto profile = DataAsset::CreateInstance<PostProcessProfile>();
    Vignette* added = profile->Add<Vignette>();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->active);
    EXPECT_FALSE(added->intensity.overrideState);
    added->intensity.Override(0.4f);
    // Adding a kind that is already there returns the existing object and does not reset it, so
    // the 0.4 set before is still in place.
    EXPECT_EQ(profile->Add<Vignette>(), added);
    EXPECT_FLOAT_EQ(added->intensity.value, 0.4f);
    profile->Add<ChromaticAberration>();
    EXPECT_EQ(profile->Settings().size(), 2u);

    // A Ref notices that its object is gone, which a raw pointer such as added cannot; after
    // Remove, added must not be used.
    Ref<PostProcessEffectSettings> handle = added;
    EXPECT_TRUE(profile->Remove<Vignette>());
    EXPECT_FALSE(handle);
    EXPECT_FALSE(profile->Has<Vignette>());
    // The return value tells whether there was anything to remove, so a second call gives false.
    EXPECT_FALSE(profile->Remove<Vignette>());
    EXPECT_TRUE(profile->Has<ChromaticAberration>());
}

TEST_F(PostProcessProfileTest, VolumeFieldsComeFromContentWithTheProfileShared) {
    content.Resource("Profiles/Global", PROFILE);
    // The profile is given by its resource path, which loading turns into a reference to the
    // profile.
    content.Resource("Props/Volume", R"({"$type": "Template", "root": {"name": "Volume", "components": [
        {"$type": "PostProcessVolume", "profile": "Profiles/Global", "weight": 0.5, "isGlobal": true,
         "enabled": false}]}})");
    Template* volumeTemplate = Resources::Load<Template>("Props/Volume");
    ASSERT_NE(volumeTemplate, nullptr);
    SceneObject* a = Instantiate(*volumeTemplate);
    SceneObject* b = Instantiate(*volumeTemplate);
    auto* volume = a->GetComponent<PostProcessVolume>();
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->profile.Get(), Resources::Load<PostProcessProfile>("Profiles/Global"));
    // Instantiating copies the volume but not the profile: both copies point at the one loaded
    // asset, so a change to it would show in both.
    EXPECT_EQ(b->GetComponent<PostProcessVolume>()->profile.Get(), volume->profile.Get());
    EXPECT_FLOAT_EQ(volume->weight, 0.5f);
    EXPECT_TRUE(volume->isGlobal);
    EXPECT_FALSE(volume->Enabled());
    EXPECT_TRUE(log.Entries().empty());
}
