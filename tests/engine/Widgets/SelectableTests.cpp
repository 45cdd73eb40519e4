/*
 * Sends pointer, submit and move events to buttons and checks the selection state, tint, click
 * count and event system selection that follow. Most tests hand an event straight to the component
 * through the WidgetTest helpers; the last one injects raw input and lets each step carry it
 * through the event system to a button, a slider and a text field. Tints fade over time, so a test
 * simulates some time before it reads a settled colour. The selection is one slot shared by the
 * widgets of a test, so later checks depend on what earlier steps selected.
 */
#include <gtest/gtest.h>

#include "engine/Content/TypeRegistry.h"
#include "engine/Input/Input.h"
#include "engine/Widgets/Button.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/CanvasRenderer.h"
#include "engine/Widgets/GraphicRaycaster.h"
#include "engine/Widgets/InputField.h"
#include "engine/Widgets/Slider.h"
#include "engine/Widgets/Text.h"
#include "engine/Widgets/UiImage.h"
#include "tests/engine/Widgets/WidgetTest.h"

using namespace engine;
using testing_support::EventRecorder;
using widget_tests::DesignerProbe;
using widget_tests::WidgetTest;

// Registered so that designer calls can reach the probe: the action without an argument counts its
// calls, the one with a float keeps the values in order of arrival.
CAMPER_REGISTER_TYPE(DesignerProbe)
CAMPER_DESIGNER_ACTION(DesignerProbe, "Call", [](DesignerProbe& p) { ++p.calls; })
CAMPER_DESIGNER_ACTION(DesignerProbe, "Take", [](DesignerProbe& p, float v) { p.values.push_back(v); })

namespace {

using State = Selectable::SelectionState;

class SelectableTest : public WidgetTest {
protected:
    // A button drawn by an image of its own, its states in colours told apart by red alone.
    Button& MakeButton(const char* name, RectTransform* parent = nullptr, Vector2 position = {0, 0}) {
        // The image goes on first and the button is never told about it; the first test relies on
        // the button having picked it up as its target graphic.
        auto& image = Add<UiImage>(Element(name, parent, {100, 100}, position));
        auto& button = Add<Button>(RectOf(image));
        // The reds lie 0.2 apart, far more than the 1e-4 the tests allow, so one number identifies
        // the state.
        ColorBlock colors;
        colors.normalColor = {1.0f, 1, 1, 1};
        colors.highlightedColor = {0.8f, 1, 1, 1};
        colors.pressedColor = {0.6f, 1, 1, 1};
        colors.selectedColor = {0.4f, 1, 1, 1};
        colors.disabledColor = {0.2f, 1, 1, 1};
        button.SetColors(colors);
        return button;
    }
    // Read from the canvas renderer and not from the colour block, so it shows how far a fade has
    // come, not where it is heading. The selectable needs a target graphic.
    static float Tint(const Selectable& s) { return s.TargetGraphic()->GetCanvasRenderer().GetColor().r; }
};

// The other fields keep their defaults; for Explicit the caller names its targets afterwards.
Navigation Only(Navigation::Mode mode) {
    Navigation navigation;
    navigation.mode = mode;
    return navigation;
}

}  // namespace

TEST_F(SelectableTest, AClickSentByHandGoesEnterDownUpClickAndOnlyTheClickPresses) {
    Button& button = MakeButton("Button");
    ASSERT_EQ(button.TargetGraphic(), button.GetSceneObject().GetComponent<UiImage>());
    EventRecorder recorder;
    button.onClick.Add([&] { recorder.Record("click"); });
    Probe().Listen(button.OnClickCalls());
    PointerEventData pointer = Pointer(ScreenCenter(RectOf(button)));

    // The rows run in order on the same button and pointer, each from the state the row before
    // left. Down and up leave the count at 0 and only the click raises it to 1. After the exit the
    // button is still Selected at 0.4, not back to normal, because it holds the selection.
    struct Stage {
        const char* what;
        void (*send)(Component&, PointerEventData&);
        State state;
        float tint;
        size_t clicks;
    } stages[] = {
        {"enter", &WidgetTest::Enter, State::Highlighted, 0.8f, 0},
        {"down", &WidgetTest::Down, State::Pressed, 0.6f, 0},
        {"up", &WidgetTest::Up, State::Selected, 0.4f, 0},
        {"click", &WidgetTest::Click, State::Selected, 0.4f, 1},
        {"exit", &WidgetTest::Exit, State::Selected, 0.4f, 1},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.what);
        stage.send(button, pointer);
        // Long enough for the fade to arrive at the stage's colour; read at once, the tint could
        // still lie between two states.
        Simulate(0.2f);
        EXPECT_EQ(button.CurrentSelectionState(), stage.state);
        EXPECT_NEAR(Tint(button), stage.tint, 1e-4);
        EXPECT_EQ(recorder.Lines().size(), stage.clicks);
    }
    EXPECT_EQ(recorder.Lines(), std::vector<std::string>{"click"});
    EXPECT_EQ(Probe().calls, 1);
    // The press took the event system's selection.
    EXPECT_EQ(events->CurrentSelectedGameObject(), &button.GetSceneObject());

    // Other buttons than the primary one do nothing.
    PointerEventData right = Pointer(pointer.position, PointerButton::Right);
    Down(button, right);
    Click(button, right);
    EXPECT_EQ(recorder.Lines().size(), 1u);
    EXPECT_EQ(button.CurrentSelectionState(), State::Selected);
}

TEST_F(SelectableTest, ASubmitClicksAndFlashesThePressedLookWhileOffOrDisabledDoesNothing) {
    Button& button = MakeButton("Button");
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    Submit(button);
    EXPECT_EQ(clicks, 1);
    // Caught in mid-flash the red is below 1; half a second later it is back at the normal 1.0 and
    // not at the selected 0.4, since a submit sent by hand selects nothing.
    Simulate(0.05f);
    EXPECT_LT(Tint(button), 1.0f);
    Simulate(0.5f);
    EXPECT_FLOAT_EQ(Tint(button), 1.0f);

    // Two separate switches: the interactable flag stops both the submit and the click, then with
    // the flag restored the disabled component stops a click by itself. The count of 1 from the
    // first submit covers all three attempts.
    button.SetInteractable(false);
    Submit(button);
    ClickOn(button);
    button.SetInteractable(true);
    button.SetEnabled(false);
    ClickOn(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SelectableTest, CanvasGroupsAboveDecideWhetherItIsInteractable) {
    RectTransform& panel = Element("Panel", nullptr, {400, 400});
    auto& group = Add<CanvasGroup>(panel);
    Button& button = MakeButton("Button", &panel);
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });

    group.SetInteractable(false);
    Simulate(0.2f);
    // The two queries differ here: IsInteractable takes the groups above into account,
    // Interactable reports the button's own flag, which nobody touched.
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_TRUE(button.Interactable());
    EXPECT_EQ(button.CurrentSelectionState(), State::Disabled);
    EXPECT_NEAR(Tint(button), 0.2f, 1e-4);
    ClickOn(button);
    EXPECT_EQ(clicks, 0);

    // A group of its own that ignores the ones above lets it through again, until switched off.
    auto& own = Add<CanvasGroup>(RectOf(button));
    own.SetIgnoreParentGroups(true);
    EXPECT_TRUE(button.IsInteractable());
    // A disabled group counts for nothing, neither its own setting nor its ignoring of parents, so
    // the panel's false reaches the button again.
    own.SetEnabled(false);
    EXPECT_FALSE(button.IsInteractable());
    // Moved out from under the panel.
    button.GetTransform().SetParent(&canvas->GetTransform(), false);
    // The button's own group is still disabled, so this answer comes from the new parents alone,
    // and it holds at once, with no time simulated after the move.
    EXPECT_TRUE(button.IsInteractable());
    ClickOn(button);
    EXPECT_EQ(clicks, 1);

    // Switched off while selected, it gives up the selection.
    ASSERT_EQ(events->CurrentSelectedGameObject(), &button.GetSceneObject());
    button.SetInteractable(false);
    EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
}

TEST_F(SelectableTest, AutomaticNavigationFindsTheNearestInteractableAheadAndMovesTheSelection) {
    Button& centre = MakeButton("Centre");
    Button& right = MakeButton("Right", nullptr, {200, 0});
    Button& up = MakeButton("Up", nullptr, {0, 150});
    Button& diagonal = MakeButton("Diagonal", nullptr, {150, 150});
    Button& farRight = MakeButton("FarRight", nullptr, {400, 0});
    Button& left = MakeButton("Left", nullptr, {-200, 0});

    // Each direction has a button straight ahead except down, where no button has a negative y.
    // FarRight at x 400 also lies to the right, but Right at 200 is nearer.
    EXPECT_EQ(centre.FindSelectableOnRight(), &right);
    EXPECT_EQ(centre.FindSelectableOnUp(), &up);
    EXPECT_EQ(centre.FindSelectableOnLeft(), &left);
    EXPECT_EQ(centre.FindSelectableOnDown(), nullptr);
    EXPECT_EQ(right.FindSelectableOnRight(), &farRight);

    Move(centre, MoveDirection::Right);
    EXPECT_EQ(events->CurrentSelectedGameObject(), &right.GetSceneObject());
    // Nothing below: the selection stays.
    Move(right, MoveDirection::Down);
    EXPECT_EQ(events->CurrentSelectedGameObject(), &right.GetSceneObject());

    // What cannot be used or navigated to is passed over.
    right.SetInteractable(false);
    // With Right out, Diagonal at (150, 150) is about 212 away and still ahead, so it wins over
    // FarRight, straight ahead but 400 away.
    EXPECT_EQ(centre.FindSelectableOnRight(), &diagonal);
    // Mode None also keeps a button from being found by others, not just from navigating on its
    // own.
    diagonal.SetNavigation(Only(Navigation::Mode::None));
    EXPECT_EQ(centre.FindSelectableOnRight(), &farRight);
    // A disabled component and an inactive object are passed over alike. Up is still usable, but
    // at x 0 it lies neither right nor left of the centre.
    farRight.SetEnabled(false);
    left.GetSceneObject().SetActive(false);
    EXPECT_EQ(centre.FindSelectableOnRight(), nullptr);
    EXPECT_EQ(centre.FindSelectableOnLeft(), nullptr);
}

TEST_F(SelectableTest, NavigationModesLimitTheAxesAndExplicitTargetsAreTakenAsNamed) {
    Button& centre = MakeButton("Centre");
    Button& right = MakeButton("Right", nullptr, {200, 0});
    Button& up = MakeButton("Up", nullptr, {0, 150});
    Button& far = MakeButton("Far", nullptr, {-500, -300});

    centre.SetNavigation(Only(Navigation::Mode::Horizontal));
    EXPECT_EQ(centre.FindSelectableOnRight(), &right);
    EXPECT_EQ(centre.FindSelectableOnUp(), nullptr);
    centre.SetNavigation(Only(Navigation::Mode::Vertical));
    EXPECT_EQ(centre.FindSelectableOnRight(), nullptr);
    EXPECT_EQ(centre.FindSelectableOnUp(), &up);

    Navigation explicitTargets = Only(Navigation::Mode::Explicit);
    // Far lies to the left and below, so only the name can make it the target on the right.
    explicitTargets.selectOnRight = &far;
    centre.SetNavigation(explicitTargets);
    EXPECT_EQ(centre.FindSelectableOnRight(), &far);
    // Explicit mode does not fall back on searching: Up is there at y 150, but no target was named
    // for that direction.
    EXPECT_EQ(centre.FindSelectableOnUp(), nullptr);
    Move(centre, MoveDirection::Right);
    EXPECT_EQ(events->CurrentSelectedGameObject(), &far.GetSceneObject());
    // A named target that is switched off is not moved to.
    far.SetEnabled(false);
    Move(centre, MoveDirection::Right);
    EXPECT_EQ(events->CurrentSelectedGameObject(), &far.GetSceneObject());
}

TEST_F(SelectableTest, TheEventSystemsOwnInputClicksDragsNavigatesAndTypes) {
    // The injected pointer finds the widget under it through this raycaster, where the other tests
    // pick the component themselves.
    canvas->GetSceneObject().AddComponent<GraphicRaycaster>();
    Button& button = MakeButton("Button", nullptr, {0, 100});
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    // A slider 200 wide at the centre, its handle's area its track.
    RectTransform& sliderRect = Element("Slider", nullptr, {200, 20});
    Add<UiImage>(sliderRect);
    RectTransform& track = Element("Track", &sliderRect);
    // Anchored corner to corner with no extra size, the track covers the slider exactly, from x
    // 540 to 740 on screen.
    track.SetAnchors({0, 0}, {1, 1});
    track.SetSizeDelta({0, 0});
    auto& slider = Add<Slider>(sliderRect);
    slider.SetHandleRect(&Element("Handle", &track, {10, 0}));
    auto& field = Add<InputField>(Element("Field", nullptr, {200, 30}, {0, -100}));
    Add<UiImage>(RectOf(field));
    field.SetTextComponent(&Add<Text>(Element("Label", &RectOf(field))));
    Step();
    // One call is one step with the left button held or released, so a click takes two calls and a
    // drag is a held call at another place.
    auto pointer = [&](Vector2 at, bool down) {
        Input::InjectPointerPosition(at);
        Input::InjectMouseButton(MouseButton::Left, down);
        Step();
    };
    // Press and release get a step each, so the next call is a fresh press.
    auto key = [&](Key k) {
        Input::InjectKey(k, true);
        Step();
        Input::InjectKey(k, false);
        Step();
    };

    pointer(ScreenCenter(RectOf(button)), true);
    pointer(ScreenCenter(RectOf(button)), false);
    EXPECT_EQ(clicks, 1);

    // (590 - 540) / 200 = 0.25 on the press; with the button still held at 690 it is 150 / 200 =
    // 0.75.
    pointer({590, 360}, true);
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    pointer({690, 360}, true);
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
    pointer({690, 360}, false);
    EXPECT_EQ(events->CurrentSelectedGameObject(), &slider.GetSceneObject());
    // Along the slider the arrows step it; across it they move on.
    key(Key::RightArrow);
    // One key press steps a tenth of the range 0 to 1, from 0.75 to 0.85.
    EXPECT_NEAR(slider.Value(), 0.85f, 1e-5);
    key(Key::UpArrow);
    EXPECT_EQ(events->CurrentSelectedGameObject(), &button.GetSceneObject());
    key(Key::Enter);
    EXPECT_EQ(clicks, 2);

    // Down to the field, whose selection starts the editing; typing a space types, it does not submit.
    key(Key::DownArrow);
    key(Key::DownArrow);
    ASSERT_TRUE(field.IsFocused());
    // The text and the space key arrive in the same step, yet the field ends up with the text
    // alone: the key adds no second space. The down arrow after it does not take the focus away
    // either.
    Input::InjectText("a b");
    Input::InjectKey(Key::Space, true);
    Step();
    Input::InjectKey(Key::Space, false);
    key(Key::DownArrow);
    EXPECT_EQ(field.GetText(), "a b");
    EXPECT_TRUE(field.IsFocused());
    // Enter ends the editing, and the unchanged count of 2 shows that it did not press the button
    // as well.
    key(Key::Enter);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(clicks, 2);
}
