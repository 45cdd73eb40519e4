/*
 * Exercises animator parameters, state playback, clip overrides and loading from content.
 * Parameters and states are keyed by a hash of their name, so the hash test supports the ones
 * after it that mix names and hashes. The override test works on clips and controllers it builds
 * itself, while the last test writes JSON resources and follows their references from template to
 * animator to controller to clip.
 */
#include <gtest/gtest.h>

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Animation/AnimatorOverrideController.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "engine/Content/Instantiate.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

TEST(AnimatorHash, IsCrc32OfTheNameAsASignedNumber) {
    EXPECT_EQ(Animator::StringToHash(""), 0);
    // The CRC-32 check value of "123456789" is 0xCBF43926.
    EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash("123456789")), 0xCBF43926u);
    EXPECT_NE(Animator::StringToHash("Walk"), Animator::StringToHash("walk"));
}

class AnimatorTest : public EngineTest {
protected:
    Animator* Make() { return SceneObject::Create("Arms")->AddComponent<Animator>(); }
};

TEST_F(AnimatorTest, ParametersOfEveryTypeReadBackByHashOrName) {
    Animator* animator = Make();
    animator->SetFloat("Speed", 2.5f);
    animator->SetInteger("Ammo", 7);
    animator->SetBool("Aiming", true);
    // Set by hash here but read by name below, so both forms must reach the same entry.
    animator->SetTrigger(Animator::StringToHash("Fire"));

    EXPECT_FLOAT_EQ(animator->GetFloat(Animator::StringToHash("Speed")), 2.5f);
    EXPECT_EQ(animator->GetInteger("Ammo"), 7);
    EXPECT_TRUE(animator->GetBool("Aiming"));
    EXPECT_TRUE(animator->GetBool("Fire"));
    // GetBool answers for triggers as well as bools, so the stored type is what tells the two
    // apart.
    Animator::ParameterType type{};
    ASSERT_TRUE(animator->TryGetParameterType(Animator::StringToHash("Fire"), type));
    EXPECT_EQ(type, Animator::ParameterType::Trigger);

    animator->ResetTrigger("Fire");
    EXPECT_FALSE(animator->GetBool("Fire"));
    // Never set: zero values, and no parameter made by reading.
    EXPECT_FLOAT_EQ(animator->GetFloat("Missing"), 0.0f);
    EXPECT_FALSE(animator->HasParameter(Animator::StringToHash("Missing")));
    // Speed, Ammo, Aiming and Fire: the reset trigger still counts, and reading "Missing" added
    // nothing.
    EXPECT_EQ(animator->ParameterCount(), 4u);
}

TEST_F(AnimatorTest, PlayRecordsTheStateAndClampsItsTime) {
    Animator* animator = Make();
    EXPECT_EQ(animator->CurrentStateHash(), 0);
    animator->Play("Equip", 1.5f);
    EXPECT_EQ(animator->CurrentStateHash(), Animator::StringToHash("Equip"));
    EXPECT_FLOAT_EQ(animator->CurrentStateNormalizedTime(), 1.0f);
    // Playing the current state again restarts it: the time drops from the clamped 1.0 to 0, and
    // the call is counted.
    animator->Play("Equip");
    EXPECT_EQ(animator->PlayCount(), 2u);
    EXPECT_FLOAT_EQ(animator->CurrentStateNormalizedTime(), 0.0f);
}

TEST(AnimatorOverrides, ReplaceTheBaseClipsPairByPair) {
    auto idle = AnimationClip::Create("Idle", 1.0f, true);
    auto fire = AnimationClip::Create("Fire", 0.3f);
    auto axeIdle = AnimationClip::Create("AxeIdle", 1.2f, true);
    auto axeSwing = AnimationClip::Create("AxeSwing", 0.8f);
    AnimatorController base;
    // The controllers are given raw pointers, so the clips are declared first and outlive them.
    base.SetClips({idle.get(), fire.get()});

    AnimatorOverrideController overrides(&base);
    // Mapping fire to itself still counts as a pair, which is why replacing it on the next line
    // leaves the count at 2.
    overrides.ApplyOverrides({{idle.get(), axeIdle.get()}, {fire.get(), fire.get()}});
    overrides.SetOverride(fire.get(), axeSwing.get());  // a later pair for the same clip replaces the earlier
    EXPECT_EQ(overrides.OverridesCount(), 2u);
    EXPECT_EQ(overrides.AnimationClips(), (std::vector<AnimationClip*>{axeIdle.get(), axeSwing.get()}));

    // A null replacement brings back the base clip, and the result keeps the base controller's
    // order.
    overrides.SetOverride(idle.get(), nullptr);
    EXPECT_EQ(overrides.AnimationClips(), (std::vector<AnimationClip*>{idle.get(), axeSwing.get()}));
    EXPECT_TRUE(AnimatorOverrideController().AnimationClips().empty());
    EXPECT_THROW(AnimationClip::Create("Bad", -1.0f), std::invalid_argument);
}

class AnimatorContentTest : public EngineTest {
protected:
    ContentFolder content;
};

TEST_F(AnimatorContentTest, DesignerFieldsLoadFromContent) {
    // The clip's JSON holds no name, so the "Idle" expected below comes from the resource path.
    content.Resource("Animation/Idle", R"({"$type": "AnimationClip", "_length": 1.5, "_looping": true})");
    content.Resource("Animation/Hands", R"({"$type": "AnimatorController", "_clips": ["Animation/Idle"]})");
    content.Resource("Props/Arms", R"({"$type": "Template", "root": {"name": "Arms",
        "components": [{"$type": "Animator", "_controller": "Animation/Hands", "_speed": 0.5, "enabled": false}]}})");
    Template* arms = Resources::Load<Template>("Props/Arms");
    ASSERT_NE(arms, nullptr);
    // The checks read the instantiated copy, so each value has to survive both the load and the
    // copying.
    SceneObject* copy = Instantiate(*arms);
    Animator* animator = copy->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FLOAT_EQ(animator->Speed(), 0.5f);
    EXPECT_FALSE(animator->Enabled());
    ASSERT_NE(animator->Controller(), nullptr);
    auto clips = animator->Controller()->AnimationClips();
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]->Name(), "Idle");
    EXPECT_FLOAT_EQ(clips[0]->Length(), 1.5f);
    EXPECT_TRUE(clips[0]->Looping());
}
