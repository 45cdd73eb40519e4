/*
 * Checks the animator helpers in two ways: against fakes that log what reaches them, and against a
 * real Animator inside a running engine. The fakes append one text line per call to a vector owned
 * by the test, so a single comparison covers values, targets and order. Tests that create scene
 * objects use the EngineTest fixture, while the others run as plain tests. Parameters are
 * addressed by hash throughout, so most expectations are built from Animator::StringToHash and not
 * from fixed numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Content/Serialization.h"
#include "foundation/Utilities/AnimationOverrideClips.h"
#include "foundation/Utilities/AnimatorEffectTranslator.h"
#include "foundation/Utilities/AnimatorExtensions.h"
#include "foundation/Utilities/AnimatorParameterTrigger.h"
#include "foundation/Utilities/MultiAnimator.h"
#include "tests/support/EngineTest.h"

using engine::AnimationClip;
using engine::Animator;
using Type = engine::AnimatorControllerParameterType;

namespace {

// Writes every call as a line, so forwarding and its order show at once.
class RecordingAnimator final : public IAnimator {
public:
    // The vector is held by reference and must outlive the animator. Several animators may share
    // one vector, and the name prefix then tells their lines apart.
    explicit RecordingAnimator(std::string name, std::vector<std::string>& lines) : _name(std::move(name)), _lines(lines) {}
    // The getters read the public fields, which the setters never change. A test sets the field
    // itself to choose what is reported, and a write shows up only as a line.
    bool IsAnimating() const override { return animating; }
    void SetIsAnimating(bool a) override { Line("animating " + std::to_string(a)); }
    void SetIsVisible(bool v) override { Line("visible " + std::to_string(v)); }
    bool IsVisible() const override { return visible; }
    void SetFloat(int32_t h, float v) override { Line("float " + std::to_string(h) + " " + std::to_string(v)); }
    void SetBool(int32_t h, bool v) override { Line("bool " + std::to_string(h) + " " + std::to_string(v)); }
    void SetInteger(int32_t h, int v) override { Line("int " + std::to_string(h) + " " + std::to_string(v)); }
    void SetTrigger(int32_t h) override { Line("trigger " + std::to_string(h)); }
    void ResetTrigger(int32_t h) override { Line("reset " + std::to_string(h)); }

    bool animating = false;
    bool visible = false;

private:
    void Line(const std::string& text) { _lines.push_back(_name + ": " + text); }
    std::string _name;
    std::vector<std::string>& _lines;
};

// The label tells apart entries that agree in type, name and target, so a test can see which of
// two equal matches was played.
struct ShakeEntry : AnimatorTranslatorData {
    std::string label;
};

// Play stands at the end of the lookup: the base class picks the entry, and this class only notes
// its label in the order of the calls.
class ShakeTranslator final : public AnimatorEffectTranslator<ShakeEntry> {
public:
    std::vector<std::string> played;

protected:
    void Play(const ShakeEntry& entry) override { played.push_back(entry.label); }
};

// The entry is built in code and not through ReadFields, so AfterLoad is called by hand once the
// fields are set. The lookups below go by the hash of the name, which must be in place before the
// entry reaches SetAnimations.
ShakeEntry Entry(Type type, const char* param, int target, const char* label) {
    ShakeEntry entry;
    entry.ParamType = type;
    entry.ParamName = param;
    entry.TargetValue = target;
    entry.label = label;
    entry.AfterLoad();
    return entry;
}

}  // namespace

TEST(AnimatorExtensionsTest, SetParameterConvertsTheValueByType) {
    std::vector<std::string> lines;
    RecordingAnimator animator("a", lines);
    AnimatorExtensions::SetParameter(animator, Type::Float, 5, 2.9f);
    AnimatorExtensions::SetParameter(animator, Type::Int, 5, 2.9f);
    AnimatorExtensions::SetParameter(animator, Type::Int, 5, -2.9f);  // toward zero, not down
    // A bool is true for any value other than zero. Truncating first, as for Int, would turn 0.1
    // into 0 and give false.
    AnimatorExtensions::SetParameter(animator, Type::Bool, 5, 0.1f);
    AnimatorExtensions::SetParameter(animator, Type::Bool, 5, 0.0f);
    AnimatorExtensions::SetParameter(animator, Type::Trigger, 5, 0.0f);
    // std::to_string prints a float with six decimals and a bool as 1 or 0, which explains the
    // form of these lines.
    EXPECT_EQ(lines, (std::vector<std::string>{"a: float 5 2.900000", "a: int 5 2", "a: int 5 -2", "a: bool 5 1",
                                               "a: bool 5 0", "a: trigger 5"}));
    // None of these numbers is a parameter type. The size check after the loop shows that the
    // throw comes before anything is forwarded.
    for (int bad : {0, 2, 10, -1})
        EXPECT_THROW(AnimatorExtensions::SetParameter(animator, static_cast<Type>(bad), 5, 1.0f), std::out_of_range)
            << bad;
    EXPECT_EQ(lines.size(), 6u);

    lines.clear();
    // The overload taking a name hashes it and ends in the same SetTrigger(hash) call.
    AnimatorExtensions::SetTrigger(animator, "Fire");
    EXPECT_EQ(lines, std::vector<std::string>{"a: trigger " + std::to_string(Animator::StringToHash("Fire"))});
}

TEST(MultiAnimatorTest, ReadsTheFirstAndForwardsEveryWriteInOrder) {
    MultiAnimator none;
    EXPECT_FALSE(none.IsAnimating());
    EXPECT_FALSE(none.IsVisible());
    none.SetTrigger(1);  // nothing to forward to, nothing breaks

    std::vector<std::string> lines;
    // Both write to the same vector, so the lines also show how calls to the two animators
    // interleave.
    RecordingAnimator arms("arms", lines), item("item", lines);
    arms.animating = true;
    item.visible = true;
    // The null slot in the middle is skipped and does not end the forwarding: item still gets its
    // calls.
    MultiAnimator both({&arms, nullptr, &item});
    EXPECT_TRUE(both.IsAnimating());
    EXPECT_FALSE(both.IsVisible());  // the first one's, not any one's
    both.SetInteger(3, 4);
    both.ResetTrigger(9);
    both.SetIsVisible(true);
    // Each call goes to every animator before the next call starts, hence arms, item, arms, item
    // and not all of arms first.
    EXPECT_EQ(lines, (std::vector<std::string>{"arms: int 3 4", "item: int 3 4", "arms: reset 9", "item: reset 9",
                                               "arms: visible 1", "item: visible 1"}));
}

class AnimatorUtilitiesTest : public testing_support::EngineTest {};

TEST_F(AnimatorUtilitiesTest, ParameterTriggersHashTheirNameAndSetARealAnimator) {
    Animator* animator = engine::SceneObject::Create("Arms")->AddComponent<Animator>();
    AnimatorParameterTrigger speed(Type::Float, "Speed", 0.5f);
    // The constructor leaves the hash at 0, which stands for "not computed yet".
    EXPECT_EQ(speed.Hash, 0);
    speed.CreateHash();
    EXPECT_EQ(speed.Hash, Animator::StringToHash("Speed"));
    // The argument multiplies the stored value: 0.5 * 3.0 = 1.5.
    speed.TriggerParameter(*animator, 3.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);

    // 2.9 arrives as 2, the same cut toward zero as in SetParameter.
    AnimatorParameterTrigger ammo(Type::Int, "Ammo", 2.9f);
    ammo.TriggerParameter(*animator);  // hashed on the way even before CreateHash
    EXPECT_EQ(animator->GetInteger("Ammo"), 2);
    AnimatorParameterTrigger fire(Type::Trigger, "Fire", 0.0f);
    fire.TriggerParameter(*animator, 0.0f);  // a trigger ignores the multiplier
    EXPECT_TRUE(animator->GetBool("Fire"));
    EXPECT_THROW(AnimatorParameterTrigger(static_cast<Type>(2), "Odd", 1).TriggerParameter(*animator),
                 std::out_of_range);

    // Loaded: the hash comes from the name when it is 0, and a given hash is kept; saving writes it.
    engine::ReadContext read;
    engine::WriteContext write;
    AnimatorParameterTrigger loaded;
    loaded.ReadFields({{"Type", 4}, {"Name", "Aiming"}, {"Value", 1}}, read);
    EXPECT_EQ(loaded.Type, Type::Bool);
    EXPECT_EQ(loaded.Hash, Animator::StringToHash("Aiming"));
    // 42 is not the hash of the name, so finding it afterwards proves that it was not recomputed.
    AnimatorParameterTrigger given;
    given.ReadFields({{"Name", "Aiming"}, {"Hash", 42}}, read);
    EXPECT_EQ(given.Hash, 42);
    nlohmann::json saved;
    // CreateHash was never called on this temporary, so WriteFields has to work out the hash
    // itself before writing it.
    AnimatorParameterTrigger(Type::Bool, "Crouch", 1).WriteFields(saved, write);
    EXPECT_EQ(saved["Hash"], Animator::StringToHash("Crouch"));
}

TEST_F(AnimatorUtilitiesTest, OverrideClipsBuildTheOverrideControllerOnceAndCopiesBuildTheirOwn) {
    // The clips are handed on as raw pointers. These owners are declared first and so are
    // destroyed last, after everything that refers to the clips.
    auto idle = AnimationClip::Create("Idle", 1);
    auto axeIdle = AnimationClip::Create("AxeIdle", 1);
    engine::AnimatorController hands;
    hands.SetClips({idle.get()});
    AnimationOverrideClips clips;
    clips.SetController(&hands);
    clips.Clips().push_back({idle.get(), axeIdle.get()});

    engine::AnimatorOverrideController* built = clips.OverrideController();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Controller(), &hands);
    // The controller's only clip, idle, is replaced by its partner in the pair, which gives a list
    // of just axeIdle.
    EXPECT_EQ(built->AnimationClips(), std::vector<AnimationClip*>{axeIdle.get()});
    clips.Clips().clear();
    EXPECT_EQ(clips.OverrideController(), built);  // cached: later edits do not rebuild it

    // The copy takes over the pair list, by now empty, but not the built controller. It builds its
    // own on first use, and with no pairs left idle stays idle.
    AnimationOverrideClips copy = clips;
    EXPECT_NE(copy.OverrideController(), built);
    EXPECT_EQ(copy.OverrideController()->AnimationClips(), std::vector<AnimationClip*>{idle.get()});
}

TEST(AnimatorTranslatorDataTest, LoadingHashesTheNameAndClearsATriggersTarget) {
    engine::ReadContext read;
    AnimatorTranslatorData data;
    // Type 9 is a trigger. A trigger has no value to compare with, so the 3 is reset to 0 on
    // loading.
    data.ReadFields({{"ParamType", 9}, {"ParamName", "Recoil"}, {"TargetValue", 3}}, read);
    EXPECT_EQ(data.Hash, Animator::StringToHash("Recoil"));
    EXPECT_EQ(data.TargetValue, 0);
    AnimatorTranslatorData integer;
    // Type 3 is an integer, which keeps its target of 3. The given hash 7 is kept too, although it
    // does not belong to the name.
    integer.ReadFields({{"ParamType", 3}, {"ParamName", "Stage"}, {"TargetValue", 3}, {"Hash", 7}}, read);
    EXPECT_EQ(integer.Hash, 7);
    EXPECT_EQ(integer.TargetValue, 3);
    EXPECT_LT(integer.CompareTo(data), 0);
    EXPECT_EQ(data.CompareTo(data), 0);
}

TEST_F(AnimatorUtilitiesTest, EffectTranslatorSearchesOnlyTheStretchOfItsKindAndPlaysTheFirstMatch) {
    auto* translator = engine::SceneObject::Create("Camera")->AddComponent<ShakeTranslator>();
    EXPECT_TRUE(translator->IsAnimating());
    // Given out of order: the translator sorts by kind (float and integer, bool, trigger).
    translator->SetAnimations({Entry(Type::Trigger, "Aim", 0, "aim trigger"), Entry(Type::Bool, "Aim", 1, "aim on"),
                               Entry(Type::Int, "Aim", 1, "aim stage 1"), Entry(Type::Bool, "Aim", 0, "aim off"),
                               Entry(Type::Int, "Aim", 1, "aim stage 1 again")});
    // After sorting, the integers lie at 0 and 1, the bools at 2 and 3, and the trigger at 4. The
    // end indices are inclusive. All five entries share one hash, so only these bounds keep a call
    // of one kind from matching another kind.
    EXPECT_EQ(translator->IntegerEndIndex(), 1);
    EXPECT_EQ(translator->BoolEndIndex(), 3);
    EXPECT_EQ(translator->TriggerStartIndex(), 4);

    const int32_t aim = Animator::StringToHash("Aim");
    // A bool is looked up as a target of 0 or 1, so false finds "aim off" and true finds "aim on".
    translator->SetBool(aim, false);
    translator->SetBool(aim, true);
    translator->SetInteger(aim, 1);  // only the first of two matches
    translator->SetFloat(aim, 1.7f);  // floored to 1
    translator->SetTrigger(aim);
    translator->SetInteger(aim, 2);                              // no entry with that target
    translator->SetBool(Animator::StringToHash("Other"), true);  // no entry with that hash
    // Seven calls give five plays. The last two match nothing and are dropped silently.
    EXPECT_EQ(translator->played, (std::vector<std::string>{"aim off", "aim on", "aim stage 1", "aim stage 1",
                                                            "aim trigger"}));

    // Visibility cannot be switched off here, but animating can: after SetIsAnimating(false) the
    // trigger that played before adds nothing, and the count stays at 5.
    translator->SetIsVisible(false);
    EXPECT_TRUE(translator->IsVisible());
    translator->SetIsAnimating(false);
    translator->SetTrigger(aim);
    EXPECT_EQ(translator->played.size(), 5u);
}

TEST_F(AnimatorUtilitiesTest, EffectTranslatorWithoutAKindIgnoresCallsOfThatKind) {
    auto* translator = engine::SceneObject::Create("Camera")->AddComponent<ShakeTranslator>();
    translator->SetAnimations({Entry(Type::Bool, "Aim", 1, "aim on")});
    // -1 marks a kind without entries. Searches for that kind must stop there and not use it as an
    // index.
    EXPECT_EQ(translator->IntegerEndIndex(), -1);
    EXPECT_EQ(translator->TriggerStartIndex(), -1);
    const int32_t aim = Animator::StringToHash("Aim");
    translator->SetInteger(aim, 1);
    translator->SetTrigger(aim);
    // The bool stretch still works with no integers in front of it, where it starts at index 0.
    translator->SetBool(aim, true);
    EXPECT_EQ(translator->played, std::vector<std::string>{"aim on"});
}

CAMPER_DEFINE_FIELDS(AnimatorEffectTranslator<ShakeEntry>)
