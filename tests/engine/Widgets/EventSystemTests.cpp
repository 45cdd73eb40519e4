/*
 * Feeds made-up input to the event system of a widget canvas and checks, as ordered lines of text,
 * which objects hear which events. The fixture builds a canvas, a panel and a button; its helpers
 * inject one input and step the runtime, the step sends the events, and handlers on the objects
 * write them to a shared recorder. Tests drain that recorder as they go, so a comparison covers
 * the lines written since the last drain. A reaction can be hung on a handler to change things in
 * the middle of a sequence, and must be dropped before the runtime goes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Scene.h"
#include "engine/Input/Input.h"
#include "engine/Rendering/DisplaySettings.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/EventSystem.h"
#include "engine/Widgets/GraphicRaycaster.h"
#include "engine/Widgets/InputModule.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/UiImage.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::EventRecorder;

namespace {

// Hears every interface event and writes it down as "Kind(Object)"; a test may act on any of them.
struct Recorder : Behaviour,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IPointerMoveHandler,
                  IInitializePotentialDragHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IDropHandler,
                  IScrollHandler,
                  ISelectHandler,
                  IDeselectHandler,
                  IUpdateSelectedHandler,
                  IMoveHandler,
                  ISubmitHandler,
                  ICancelHandler {
    // Not owned, and used without a null check, so it has to be set before the first event
    // arrives; the fixture's Record does that.
    EventRecorder* out = nullptr;
    // What every frame sends is left out unless asked for.
    bool everyFrame = false;
    // Runs after the event has been written down, so a reaction that destroys the object still
    // leaves the line of the event that set it off.
    std::function<void(std::string_view, BaseEventData&)> then;

    // A frequent event returns before the reaction too, so a test that wants to react to one must
    // set everyFrame first. The object is read for its name before the reaction runs and not
    // afterwards, since a reaction may destroy it.
    void Note(std::string_view kind, BaseEventData& data, bool frequent = false) {
        if (frequent && !everyFrame) return;
        const std::string name = GetSceneObject().Name();
        out->Record(kind, name);
        if (then) then(kind, data);
    }
    void OnPointerEnter(PointerEventData& d) override { Note("Enter", d); }
    void OnPointerExit(PointerEventData& d) override { Note("Exit", d); }
    void OnPointerDown(PointerEventData& d) override { Note("Down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("Up", d); }
    void OnPointerClick(PointerEventData& d) override { Note("Click", d); }
    void OnPointerMove(PointerEventData& d) override { Note("PointerMove", d, true); }
    void OnInitializePotentialDrag(PointerEventData& d) override { Note("InitializeDrag", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("BeginDrag", d); }
    void OnDrag(PointerEventData& d) override { Note("Drag", d); }
    void OnEndDrag(PointerEventData& d) override { Note("EndDrag", d); }
    void OnDrop(PointerEventData& d) override { Note("Drop", d); }
    void OnScroll(PointerEventData& d) override { Note("Scroll", d); }
    void OnSelect(BaseEventData& d) override { Note("Select", d); }
    void OnDeselect(BaseEventData& d) override { Note("Deselect", d); }
    void OnUpdateSelected(BaseEventData& d) override { Note("UpdateSelected", d, true); }
    void OnMove(AxisEventData& d) override { Note("Move", d); }
    void OnSubmit(BaseEventData& d) override { Note("Submit", d); }
    void OnCancel(BaseEventData& d) override { Note("Cancel", d); }
};

// Takes the press and the click only, as a button does, and nothing else.
struct Pressable : Behaviour, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    // Not owned; must be set before the first press reaches the object.
    EventRecorder* out = nullptr;
    void OnPointerDown(PointerEventData&) override { out->Record("Down", GetSceneObject().Name()); }
    void OnPointerUp(PointerEventData&) override { out->Record("Up", GetSceneObject().Name()); }
    // Adds the click count to the line, so a second quick click reads "Click(Button,2)".
    void OnPointerClick(PointerEventData& d) override {
        out->Record("Click", GetSceneObject().Name(), d.clickCount);
    }
};

using Lines = std::vector<std::string>;

// A screen-space canvas with a 400 x 400 panel in the middle of a 1280 x 720 screen and a 100 x 100
// button in the middle of the panel, both hearing everything.
class EventSystemTest : public EngineTest {
protected:
    // The resolution is set before the canvas is made, so that the screen points below match the
    // layout. The closing move steps a frame with the pointer off the panel, so each test starts
    // with nothing hovered.
    EventSystemTest() : scene(runtime->CreateScene("Ui")) {
        DisplaySettings::SetResolution(1280, 720, FullScreenMode::Windowed);
        system = SceneObject::Create("EventSystem", scene)->AddComponent<EventSystem>();
        SceneObject* canvasObject = SceneObject::Create("Canvas", scene);
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();
        panel = Element("Panel", canvas->GetTransform(), {0, 0}, {400, 400});
        button = Element("Button", panel->GetTransform(), {0, 0}, {100, 100});
        MoveTo(OUTSIDE);
    }
    // The runtime is torn down after the test's body has returned, and the event system going sends its
    // last exits and deselect: a reaction holding the body's locals would write into a gone stack frame,
    // so the reactions are dropped first.
    void TearDown() override {
        // Tests destroy some recorders along the way, so each reference is tested before it is
        // followed.
        for (const Ref<Recorder>& r : recorders)
            if (r) r->then = nullptr;
        EngineTest::TearDown();
    }

    // The position is the offset from the parent's middle: {-400, 0} on the canvas puts the middle
    // at 640 - 400 = 240 across the screen. Without record the image can still be hit by the
    // pointer but hears nothing itself.
    SceneObject* Element(const char* name, Transform& parent, Vector2 position, Vector2 size,
                         bool record = true) {
        SceneObject* o = SceneObject::Create(name, &parent);
        auto* image = o->AddComponent<UiImage>();
        image->GetRectTransform().SetSizeDelta(size);
        image->GetRectTransform().SetAnchoredPosition(position);
        if (record) Record(*o);
        return o;
    }
    // Keeps a reference as well, because TearDown has to find each recorder whose reaction may
    // still be set.
    Recorder& Record(SceneObject& o) {
        auto* r = o.AddComponent<Recorder>();
        r->out = &events;
        recorders.emplace_back(r);
        return *r;
    }
    // The object must still have its Recorder: the result is dereferenced unchecked, and some
    // tests remove the component.
    Recorder& RecorderOf(SceneObject* o) { return *o->GetComponent<Recorder>(); }

    // Each takes effect in the frame it steps.
    void MoveTo(Vector2 point) {
        Input::InjectPointerPosition(point);
        Step();
    }
    void Press(MouseButton b = MouseButton::Left) {
        Input::InjectMouseButton(b, true);
        Step();
    }
    void Release(MouseButton b = MouseButton::Left) {
        Input::InjectMouseButton(b, false);
        Step();
    }
    // The parameter type is written engine::Key because the method has the same name as the type.
    void Key(engine::Key key, bool down) {
        Input::InjectKey(key, down);
        Step();
    }
    // Copies the lines before clearing, so what is returned is not touched by later events.
    Lines Take() {
        Lines lines = events.Lines();
        events.Clear();
        return lines;
    }

    // The panel covers 440 to 840 across and 160 to 560 up the screen, the button 590 to 690 and
    // 310 to 410. So 500 is on the panel but left of the button, and 100 is off both.
    static constexpr Vector2 MIDDLE{640, 360};
    static constexpr Vector2 ON_PANEL{500, 360};
    static constexpr Vector2 OUTSIDE{100, 100};

    // The recorders hold plain pointers to this member, so it must outlive their last event.
    EventRecorder events;
    std::vector<Ref<Recorder>> recorders;
    Scene& scene;
    EventSystem* system = nullptr;
    Canvas* canvas = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* button = nullptr;
};

}  // namespace

// Follows one pointer through hover, press, release and leaving. Selection comes before the down
// event, and a potential drag is announced on the press, before there is any motion.
TEST_F(EventSystemTest, AClickSendsItsEventsInOrderAndMovesTheSelection) {
    MoveTo(MIDDLE);
    // Outermost first.
    EXPECT_EQ(Take(), (Lines{"Enter(Panel)", "Enter(Button)"}));
    EXPECT_TRUE(system->IsPointerOverGameObject());
    Press();
    EXPECT_EQ(Take(), (Lines{"Select(Button)", "Down(Button)", "InitializeDrag(Button)"}));
    EXPECT_EQ(system->CurrentSelectedGameObject(), button);
    Release();
    EXPECT_EQ(Take(), (Lines{"Up(Button)", "Click(Button)"}));

    // Within the panel: only the button is left. Off it all: the panel too, innermost first.
    MoveTo(ON_PANEL);
    EXPECT_EQ(Take(), (Lines{"Exit(Button)"}));
    // Coming back from the panel enters the button alone, since the panel was never left.
    MoveTo(MIDDLE);
    MoveTo(OUTSIDE);
    EXPECT_EQ(Take(), (Lines{"Enter(Button)", "Exit(Button)", "Exit(Panel)"}));
    EXPECT_FALSE(system->IsPointerOverGameObject());

    // A press on nothing selectable clears the selection; pressed and let go between two frames, it
    // still goes down and up in order.
    Input::InjectMouseButton(MouseButton::Left, true);
    Input::InjectMouseButton(MouseButton::Left, false);
    Step();
    // Nothing lies under the pointer, so no object hears the down or the up and the deselect is
    // the only line.
    EXPECT_EQ(Take(), (Lines{"Deselect(Button)"}));
    EXPECT_EQ(system->CurrentSelectedGameObject(), nullptr);

    // The right button is a pointer of its own, sharing the left one's hover.
    MoveTo(MIDDLE);
    // Throws away the hover lines, so that the next comparison starts at the press.
    Take();
    int pointerId = 0;
    // Selection events carry no pointer.
    RecorderOf(button).then = [&](std::string_view, BaseEventData& d) {
        if (auto* pointer = dynamic_cast<PointerEventData*>(&d)) pointerId = pointer->pointerId;
    };
    // The selection was cleared above, which is why the right button's press selects the button
    // again.
    Press(MouseButton::Right);
    Release(MouseButton::Right);
    EXPECT_EQ(Take(), (Lines{"Select(Button)", "Down(Button)", "InitializeDrag(Button)", "Up(Button)",
                             "Click(Button)"}));
    EXPECT_EQ(pointerId, InputModule::MOUSE_RIGHT_ID);
}

// A finger's own number serves as its pointer id. Each finger has its own hover and press, while
// the selection is shared between them.
TEST_F(EventSystemTest, FingersArePointersOfTheirOwnThatHoverOnlyWhileTheyTouch) {
    // Without this the mouse would go on hovering and mix its own lines with those of the fingers.
    Input::SetMousePresent(false);
    Input::InjectTouch(0, TouchPhase::Began, MIDDLE);
    Step();
    EXPECT_EQ(Take(), (Lines{"Enter(Panel)", "Enter(Button)", "Select(Button)", "Down(Button)",
                             "InitializeDrag(Button)"}));
    EXPECT_TRUE(system->IsPointerOverGameObject(0));
    // With no argument the question is about the mouse, which is not there.
    EXPECT_FALSE(system->IsPointerOverGameObject());
    // A second finger lands on the panel while the first still holds.
    Input::InjectTouch(1, TouchPhase::Began, ON_PANEL);
    Step();
    EXPECT_EQ(Take(), (Lines{"Enter(Panel)", "Deselect(Button)", "Select(Panel)", "Down(Panel)",
                             "InitializeDrag(Panel)"}));
    // Lifting a finger is a release and a departure in one: the click is sent first, then the
    // exits, innermost first. That the selection has moved on does not cost the button its click.
    Input::InjectTouch(0, TouchPhase::Ended, MIDDLE);
    Step();
    EXPECT_EQ(Take(), (Lines{"Up(Button)", "Click(Button)", "Exit(Button)", "Exit(Panel)"}));
    EXPECT_FALSE(system->IsPointerOverGameObject(0));
    // Taken by the system: let go of without a click.
    Input::InjectTouch(1, TouchPhase::Canceled, ON_PANEL);
    Step();
    EXPECT_EQ(Take(), (Lines{"Up(Panel)", "Exit(Panel)"}));
}

// A wheel turn is sent once, in the frame it arrives, to the object under the mouse.
TEST_F(EventSystemTest, TheWheelScrollsWhatIsUnderTheMouse) {
    MoveTo(MIDDLE);
    Take();
    Vector2 scrolled(0.0f);
    RecorderOf(button).then = [&](std::string_view kind, BaseEventData& d) {
        // The cast holds because OnScroll is handed a PointerEventData; the kind is checked first,
        // as other events pass through the same reaction.
        if (kind == "Scroll") scrolled = static_cast<PointerEventData&>(d).scrollDelta;
    };
    Input::InjectScroll({0, 2});
    Step();
    EXPECT_EQ(Take(), (Lines{"Scroll(Button)"}));
    EXPECT_EQ(scrolled, Vector2(0, 2));
    // A frame without new input sends no scroll, so the last turn is not repeated.
    Step();
    EXPECT_EQ(Take(), Lines{});
}

// The object hit and the object that takes the press can differ: the search climbs from the hit
// one to a handler. The one that took the press gets the release, wherever the pointer is by then.
TEST_F(EventSystemTest, ThePressGoesToTheDownHandlerAboveOrElseTheClickHandlerAndCountsDoubleClicks) {
    // A label on the button hears nothing itself: the press finds the handlers above it.
    SceneObject* label = Element("Label", button->GetTransform(), {0, 0}, {80, 40}, false);
    // The recorders take presses, selection and hover as well, so both are removed to leave
    // Pressable as the one that answers.
    Object::DestroyImmediate(button->GetComponent<Recorder>());
    Object::DestroyImmediate(panel->GetComponent<Recorder>());
    button->AddComponent<Pressable>()->out = &events;
    MoveTo(MIDDLE);
    Take();
    Press();
    Release();
    Press();
    Release();
    EXPECT_EQ(Take(), (Lines{"Down(Button)", "Up(Button)", "Click(Button,1)", "Down(Button)", "Up(Button)",
                             "Click(Button,2)"}));
    // Half a second is too long a gap for a double click, so the count starts again at 1 and does
    // not go on to 3.
    Simulate(0.5f);
    Press();
    Release();
    EXPECT_EQ(Take(), (Lines{"Down(Button)", "Up(Button)", "Click(Button,1)"}));

    // Released off what took the press: no click. Down on the label itself, the button never hears it.
    Press();
    // The pointer leaves the button with the mouse button still held. The up event goes to the
    // button all the same, but the click needs the release to be over what took the press.
    MoveTo(ON_PANEL);
    Release();
    EXPECT_EQ(Take(), (Lines{"Down(Button)", "Up(Button)"}));
    auto* own = label->AddComponent<Pressable>();
    own->out = &events;
    MoveTo(MIDDLE);
    Press();
    Release();
    EXPECT_EQ(Take(), (Lines{"Down(Label)", "Up(Label)", "Click(Label,1)"}));

    // A handler of click alone takes the press as well.
    Object::DestroyImmediate(own);
    // Writes "only" in place of the object's name, which sets its line apart from those of the
    // other handlers.
    struct ClickOnly : Behaviour, IPointerClickHandler {
        EventRecorder* out = nullptr;
        void OnPointerClick(PointerEventData&) override { out->Record("Click", "only"); }
    };
    Object::DestroyImmediate(button->GetComponent<Pressable>());
    button->AddComponent<ClickOnly>()->out = &events;
    Press();
    Release();
    EXPECT_EQ(Take(), (Lines{"Click(only)"}));
}

// Takes a drag from the press to its end. The hover goes on changing during the drag, and those
// events come before the drag event of the same frame.
TEST_F(EventSystemTest, ADragBeginsPastItsThresholdAndEndsWithADropWhereItIsReleased) {
    // Lands on the screen from 190 to 290 across, clear of the panel, whose left edge is at 440.
    Element("Target", canvas->GetTransform(), {-400, 0}, {100, 100});
    const Vector2 onTarget(240, 360);
    MoveTo(MIDDLE);
    Press();
    Take();
    MoveTo({std::numeric_limits<float>::quiet_NaN(), 0});
    EXPECT_EQ(Take(), Lines{}) << "a position that is not a number leaves the pointer where it was";
    // Distance is measured from where the press began: 6 pixels is too little to start a drag, 12
    // is enough.
    MoveTo(MIDDLE + Vector2(6, 0));
    EXPECT_EQ(Take(), Lines{}) << "still within the threshold of " << system->PixelDragThreshold();
    MoveTo(MIDDLE + Vector2(12, 0));
    EXPECT_EQ(Take(), (Lines{"BeginDrag(Button)", "Drag(Button)"}));
    MoveTo(onTarget);
    EXPECT_EQ(Take(), (Lines{"Exit(Button)", "Exit(Panel)", "Enter(Target)", "Drag(Button)"}));
    Step();
    EXPECT_EQ(Take(), Lines{}) << "no motion, no drag";
    // The order is fixed: the pressed object goes up, the object under the pointer gets the drop,
    // and the dragged one hears the end last. There is no click, as the release is not over the
    // button.
    Release();
    EXPECT_EQ(Take(), (Lines{"Up(Button)", "Drop(Target)", "EndDrag(Button)"}));

    // Released back over the dragged thing itself, which took the press as well: a click, no drop.
    MoveTo(MIDDLE);
    Press();
    // Twenty pixels start the drag but stay on the button, which reaches 50 pixels from its
    // middle. No selection line appears, since the button is still selected from the first press.
    MoveTo(MIDDLE + Vector2(20, 0));
    Release();
    EXPECT_EQ(Take(), (Lines{"Exit(Target)", "Enter(Panel)", "Enter(Button)", "Down(Button)",
                             "InitializeDrag(Button)", "BeginDrag(Button)", "Drag(Button)", "Up(Button)",
                             "Click(Button)", "EndDrag(Button)"}));

    // Without the threshold, the first motion drags.
    RecorderOf(button).then = [](std::string_view kind, BaseEventData& d) {
        if (kind == "InitializeDrag") static_cast<PointerEventData&>(d).useDragThreshold = false;
    };
    Press();
    // The pointer was left at 20 pixels, so this is a motion of a single pixel, far below the
    // usual threshold.
    MoveTo(MIDDLE + Vector2(21, 0));
    Release();
    EXPECT_EQ(Take(), (Lines{"Down(Button)", "InitializeDrag(Button)", "BeginDrag(Button)", "Drag(Button)",
                             "Up(Button)", "Click(Button)", "EndDrag(Button)"}));
}

// The press and the drag are looked for separately, so they may end up on different objects. When
// the drag begins on another object than the pressed one, the press is closed with an up event and
// can no longer become a click.
TEST_F(EventSystemTest, ADragTakenAboveThePressEndsThePressWithoutAClick) {
    // A list that drags, with a button that only presses: dragging from the button moves the list.
    Object::DestroyImmediate(button->GetComponent<Recorder>());
    button->AddComponent<Pressable>()->out = &events;
    MoveTo(MIDDLE);
    Take();
    // The button has no handler for selection or dragging, so both climb to the panel while the
    // down event stays on the button.
    Press();
    EXPECT_EQ(Take(), (Lines{"Select(Panel)", "Down(Button)", "InitializeDrag(Panel)"}));
    // Thirty pixels up is still on the button, so its up event comes from the drag taking over and
    // not from the pointer leaving.
    MoveTo(MIDDLE + Vector2(0, 30));
    EXPECT_EQ(Take(), (Lines{"BeginDrag(Panel)", "Up(Button)", "Drag(Panel)"}));
    // The drop lands on what is under the pointer: the list itself.
    Release();
    EXPECT_EQ(Take(), (Lines{"Drop(Panel)", "EndDrag(Panel)"}));
}

// Goes through what the selected object hears without any pointer: an update each frame, moves
// from keys and axes, submit and cancel, and the two ways of silencing navigation.
TEST_F(EventSystemTest, TheSelectedObjectHearsEveryFrameAndNavigation) {
    Recorder& recorder = RecorderOf(button);
    recorder.everyFrame = true;
    // Takes effect within the call: the select line is there before any frame has been stepped.
    system->SetSelectedGameObject(button);
    EXPECT_EQ(Take(), (Lines{"Select(Button)"}));
    Step(3);
    EXPECT_EQ(events.Count("UpdateSelected(Button)"), 3u);
    recorder.everyFrame = false;

    std::vector<MoveDirection> moves;
    recorder.then = [&](std::string_view kind, BaseEventData& d) {
        if (kind == "Move") moves.push_back(static_cast<AxisEventData&>(d).moveDir);
    };
    Key(Key::RightArrow, true);
    EXPECT_EQ(moves, std::vector<MoveDirection>{MoveDirection::Right});
    // Held: again after the delay, then at the rate.
    Simulate(0.45f);
    EXPECT_EQ(moves.size(), 1u);
    Simulate(0.1f);
    EXPECT_EQ(moves.size(), 2u);
    Simulate(0.5f);
    // Two moves are already counted, and half a second adds half the yearly rate's worth in moves
    // per second; the tolerance of one allows for where the frames fall.
    EXPECT_NEAR(static_cast<double>(moves.size()), 2.0 + 0.5 * InputModule::MOVES_PER_SECOND, 1.0);
    Key(Key::RightArrow, false);
    // A stick pushed past the dead zone, then a tap of the other way, both move at once.
    moves.clear();
    Input::SetAxis(Input::VERTICAL, -0.9f);
    Step();
    // 0.3 lies inside the dead zone, so it adds no move upward and lets the stick count as
    // released before the key is tapped.
    Input::SetAxis(Input::VERTICAL, 0.3f);
    Step();
    Key(Key::LeftArrow, true);
    Key(Key::LeftArrow, false);
    EXPECT_EQ(moves, (std::vector<MoveDirection>{MoveDirection::Down, MoveDirection::Left}));
    Take();

    // Submit and cancel come from the key going down; letting go adds no line, so four key changes
    // give two events.
    Key(Key::Enter, true);
    Key(Key::Enter, false);
    Key(Key::Escape, true);
    Key(Key::Escape, false);
    EXPECT_EQ(Take(), (Lines{"Submit(Button)", "Cancel(Button)"}));

    // What the selected object uses of its frame keeps navigation away (a text field typing).
    recorder.then = [](std::string_view kind, BaseEventData& d) {
        if (kind == "UpdateSelected") d.Use();
    };
    // Needed for the reaction and not just for the log: Note returns before calling it when
    // frequent events are left out, and the frame would then never be marked as used.
    recorder.everyFrame = true;
    // Two key changes are two frames, hence two updates, and no submit in either.
    Key(Key::Enter, true);
    Key(Key::Enter, false);
    EXPECT_EQ(Take(), (Lines{"UpdateSelected(Button)", "UpdateSelected(Button)"}));
    recorder.everyFrame = false;
    recorder.then = nullptr;
    system->SetSendNavigationEvents(false);
    Key(Key::Enter, true);
    EXPECT_EQ(Take(), Lines{});
}

// Two event systems exist at once here. Only the current one takes up its first selected object
// and sends events.
TEST_F(EventSystemTest, TheCurrentSystemPicksItsFirstSelectedAndAnotherStaysQuiet) {
    ContentFolder content;
    content.Resource("Ui/Menu", R"({"$type": "Template", "root": {"name": "Menu",
        "components": [{"$type": "EventSystem", "_firstSelected": {"object": "Start"}}],
        "children": [{"name": "Start"}]}})");
    // The fixture's system has to go so that the one in the template becomes the current one. The
    // member system must not be used in this test after this.
    Object::DestroyImmediate(&system->GetSceneObject());
    const Template* menu = Resources::Load<Template>("Ui/Menu");
    ASSERT_NE(menu, nullptr);
    SceneObject* made = Instantiate(*menu, &canvas->GetTransform());
    ASSERT_NE(made, nullptr);
    auto* second = SceneObject::Create("Second", scene)->AddComponent<EventSystem>();
    ASSERT_EQ(EventSystem::Current(), made->GetComponent<EventSystem>());
    // The first selected object is picked up during a frame, not when the system is made.
    Step();
    ASSERT_NE(EventSystem::Current()->CurrentSelectedGameObject(), nullptr);
    EXPECT_EQ(EventSystem::Current()->CurrentSelectedGameObject()->Name(), "Start");
    EXPECT_EQ(second->CurrentSelectedGameObject(), nullptr);
    MoveTo(MIDDLE);
    EXPECT_EQ(Take(), (Lines{"Enter(Panel)", "Enter(Button)"})) << "only the current one sends";
}

// The select event is sent in the middle of a change. A request made from inside it is dropped
// with a log message, so the first request stands and the panel hears nothing.
TEST_F(EventSystemTest, ASelectionAskedForWhileTheSelectionChangesIsRefused) {
    RecorderOf(button).then = [&](std::string_view kind, BaseEventData&) {
        if (kind == "Select") system->SetSelectedGameObject(panel);
    };
    system->SetSelectedGameObject(button);
    EXPECT_EQ(system->CurrentSelectedGameObject(), button);
    EXPECT_EQ(Take(), (Lines{"Select(Button)"}));
    EXPECT_TRUE(log.Contains("A selection was asked for while the selection was changing"));
    // The mark that a change is going on must be cleared afterwards, or later selections would be
    // refused too.
    EXPECT_FALSE(system->AlreadySelecting());
}

// Each case removes the button from inside one of its own events and lists the lines that may
// still come. Removal at once or deactivation cuts off the rest; removal at the frame's end still
// lets the remaining events of that frame through, such as the potential drag, but not the release
// in the next one.
TEST_F(EventSystemTest, AHandlerThatRemovesItsObjectMidSequenceStopsWhatWasForIt) {
    struct Case {
        const char* what;
        const char* when;
        std::function<void(SceneObject&)> act;
        Lines expected;
    } cases[] = {
        {"destroyed at once on click",
         "Click",
         [](SceneObject& o) { Object::DestroyImmediate(&o); },
         {"Select(Button)", "Down(Button)", "InitializeDrag(Button)", "Up(Button)", "Click(Button)"}},
        {"deactivated on down",
         "Down",
         [](SceneObject& o) { o.SetActive(false); },
         {"Select(Button)", "Down(Button)"}},
        {"destroyed at once on select",
         "Select",
         [](SceneObject& o) { Object::DestroyImmediate(&o); },
         {"Select(Button)"}},
        {"destroyed at the frame's end on down",
         "Down",
         [](SceneObject& o) { Object::Destroy(&o); },
         {"Select(Button)", "Down(Button)", "InitializeDrag(Button)"}},
    };
    // Each round makes a button of its own, so the fixture's must not lie in the same place. The
    // member button is not usable from here on.
    Object::DestroyImmediate(button);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an earlier round left selected, so that the press selects the new button and
        // sends its line.
        system->SetSelectedGameObject(nullptr);
        // Held by reference because the object may be gone by the end of the round, and the check
        // there has to be able to tell.
        const Ref<SceneObject> made(Element("Button", panel->GetTransform(), {0, 0}, {100, 100}));
        RecorderOf(made.Get()).then = [&c, self = made.Get()](std::string_view kind, BaseEventData&) {
            if (kind == c.when) c.act(*self);
        };
        MoveTo(MIDDLE);
        Take();
        Press();
        Release();
        EXPECT_EQ(Take(), c.expected);
        // The pointer goes on over what is left.
        MoveTo(ON_PANEL);
        MoveTo(OUTSIDE);
        const Lines after = Take();
        // Stops the test here if nothing came, because back() on an empty vector is undefined.
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.back(), "Exit(Panel)");
        // The deactivated button still exists and would otherwise remain under the panel in later
        // rounds.
        if (made) Object::DestroyImmediate(made.Get());
    }
}

// Three ways of cutting a press short: input switched off, focus lost, and the system disabled.
// Each sends up and exit events without a click, but only disabling clears the selection as well.
TEST_F(EventSystemTest, InputSwitchedOffOrFocusLostLetsGoWithoutAClick) {
    MoveTo(MIDDLE);
    Press();
    Take();
    Input::SetEventSystemInputEnabled(false);
    Step();
    EXPECT_EQ(Take(), (Lines{"Up(Button)", "Exit(Button)", "Exit(Panel)"}));
    Release();
    MoveTo(ON_PANEL);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_FALSE(system->IsPointerOverGameObject());
    // The pointer moved while input was off, so hovering starts afresh from where it is now, on
    // the panel, and the button is not entered.
    Input::SetEventSystemInputEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Lines{"Enter(Panel)"}));

    // The window lets go of the button as it loses focus; the release is no click.
    MoveTo(MIDDLE);
    Press();
    // Thirty pixels start a drag but stay on the button. Releasing here would normally be a click,
    // so its absence below is due to the lost focus.
    MoveTo(MIDDLE + Vector2(30, 0));
    Take();
    // Both are injected before one step, so the loss of focus and the release arrive in the same
    // frame. The drag gets its end but no drop.
    Input::InjectFocus(false);
    Input::InjectMouseButton(MouseButton::Left, false);
    Step();
    EXPECT_EQ(Take(), (Lines{"Up(Button)", "EndDrag(Button)", "Exit(Button)", "Exit(Panel)"}));
    Input::InjectFocus(true);
    Step();
    EXPECT_EQ(Take(), (Lines{"Enter(Panel)", "Enter(Button)"}));

    // Disabled, the system lets go of everything, the selection too.
    Press();
    Take();
    // Sends its closing events within the call, with no frame stepped, and the deselect comes
    // last.
    system->SetEnabled(false);
    EXPECT_EQ(Take(), (Lines{"Up(Button)", "Exit(Button)", "Exit(Panel)", "Deselect(Button)"}));
    Release();
    EXPECT_EQ(Take(), Lines{});
}
