/*
 * Checks how toggles change value, who is told about it, and how a group limits which of them are
 * on. Toggles are built on the fixture's canvas, then driven by code or by simulated pointer and
 * submit events. Each one reports its changes to one shared recorder, so the recorded lines show
 * both which toggles told and in what order. The recorder is cleared between phases, so each check
 * sees just the changes of its own phase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Widgets/CanvasRenderer.h"
#include "engine/Widgets/Toggle.h"
#include "engine/Widgets/ToggleGroup.h"
#include "engine/Widgets/UiImage.h"
#include "tests/engine/Widgets/WidgetTest.h"

using namespace engine;
using testing_support::EventRecorder;
using widget_tests::WidgetTest;

namespace {

class ToggleTest : public WidgetTest {
protected:
    // The order matters: the starting value is set before the listener exists, and the group is
    // joined last, so a change caused by joining is recorded, such as "A(true)" for the first
    // member. The listener keeps the bare `name` pointer, so pass a string literal.
    Toggle& MakeToggle(const char* name, ToggleGroup* group = nullptr, bool on = false) {
        RectTransform& rect = Element(name);
        Add<UiImage>(rect);
        auto& toggle = Add<Toggle>(rect);
        toggle.SetIsOnWithoutNotify(on);
        toggle.onValueChanged.Add([this, name](bool value) { recorder.Record(name, value); });
        toggle.SetGroup(group);
        return toggle;
    }
    static std::vector<std::string> Lines(std::initializer_list<const char*> lines) { return {lines.begin(), lines.end()}; }

    EventRecorder recorder;
};

}  // namespace

TEST_F(ToggleTest, AClickFlipsItAndTellsWhileTheQuietSetterTellsNobody) {
    Toggle& toggle = MakeToggle("T");
    auto& checkmark = Add<UiImage>(Element("Check", &RectOf(toggle)));
    toggle.SetGraphic(&checkmark);
    Probe().Listen(toggle.OnValueChangedCalls());
    EXPECT_FLOAT_EQ(checkmark.GetCanvasRenderer().GetColor().a, 0.0f);

    ClickOn(toggle);
    EXPECT_TRUE(toggle.IsOn());
    // The checkmark fades, so its alpha is read only after enough time for the fade to end.
    Simulate(0.2f);
    EXPECT_FLOAT_EQ(checkmark.GetCanvasRenderer().GetColor().a, 1.0f);
    Submit(toggle);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(recorder.Lines(), Lines({"T(true)", "T(false)"}));
    EXPECT_EQ(Probe().values, (std::vector<float>{1.0f, 0.0f}));

    toggle.SetIsOnWithoutNotify(true);
    // The value is already true, so this is no change and the recorder stays at two lines.
    toggle.SetIsOn(true);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(recorder.Lines().size(), 2u);
    // Without the fade the checkmark follows at once.
    toggle.SetToggleTransition(Toggle::ToggleTransition::None);
    toggle.SetIsOn(false);
    EXPECT_FLOAT_EQ(checkmark.GetCanvasRenderer().GetColor().a, 0.0f);

    // The toggle is off here, so a click that got through would show as on.
    toggle.SetInteractable(false);
    ClickOn(toggle);
    EXPECT_FALSE(toggle.IsOn());
}

TEST_F(ToggleTest, AGroupKeepsOneOnAndTurnsTheOthersOffBeforeTheNewOneTells) {
    auto& group = Add<ToggleGroup>(Element("Group"));
    Toggle& a = MakeToggle("A", &group);
    Toggle& b = MakeToggle("B", &group);
    Toggle& c = MakeToggle("C", &group);
    // None was on: the first joined is turned on.
    EXPECT_EQ(recorder.Lines(), Lines({"A(true)"}));
    recorder.Clear();

    // A is recorded before B: a listener of the new toggle already finds the old one off.
    b.SetIsOn(true);
    EXPECT_EQ(recorder.Lines(), Lines({"A(false)", "B(true)"}));
    EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{&b});
    // The last one on cannot be turned off, by code or by a click.
    b.SetIsOn(false);
    ClickOn(b);
    EXPECT_TRUE(b.IsOn());
    EXPECT_EQ(recorder.Lines().size(), 2u);
    // Quietly: the others go off without telling.
    c.SetIsOnWithoutNotify(true);
    EXPECT_FALSE(b.IsOn());
    EXPECT_EQ(recorder.Lines().size(), 2u);

    group.SetAllowSwitchOff(true);
    c.SetIsOn(false);
    EXPECT_FALSE(group.AnyTogglesOn());
    EXPECT_EQ(group.GetFirstActiveToggle(), nullptr);
    // Switching off refused again: one goes back on.
    group.SetAllowSwitchOff(false);
    // A comes back because it joined first, although C was the last one on.
    EXPECT_TRUE(a.IsOn());
    // All off, whatever the group allows.
    group.SetAllTogglesOff();
    EXPECT_FALSE(group.AnyTogglesOn());
    EXPECT_FALSE(group.AllowSwitchOff());
}

TEST_F(ToggleTest, AToggleLeavingOrSwitchedOffHandsTheGroupOnAndOneJoiningOnWins) {
    auto& group = Add<ToggleGroup>(Element("Group"));
    Toggle& a = MakeToggle("A", &group);
    Toggle& b = MakeToggle("B", &group);
    Toggle& c = MakeToggle("C", &group);
    b.SetIsOn(true);
    recorder.Clear();

    // Disabling takes B out of the group, leaving two members, and A, the first of them, is turned
    // on. B itself records nothing.
    b.SetEnabled(false);
    EXPECT_TRUE(a.IsOn());
    EXPECT_EQ(group.Toggles().size(), 2u);
    // A leaves while on, so C is the only member left and must take over.
    a.SetGroup(nullptr);
    EXPECT_TRUE(c.IsOn());
    EXPECT_TRUE(a.IsOn()) << "out of the group it keeps its value";
    EXPECT_EQ(recorder.Lines(), Lines({"A(true)", "C(true)"}));
    recorder.Clear();

    // Enabled again while on: it joins and wins.
    b.SetIsOnWithoutNotify(true);
    b.SetEnabled(true);
    EXPECT_FALSE(c.IsOn());
    EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{&b});
    // A disabled group holds nothing back.
    group.SetEnabled(false);
    // C is off too, so an enabled group would have refused this.
    b.SetIsOn(false);
    EXPECT_FALSE(b.IsOn());
    c.SetIsOn(true);
    // A joins while on and C is on as well; both stay on because the group is disabled.
    a.SetGroup(&group);
    EXPECT_TRUE(a.IsOn() && c.IsOn());
}
