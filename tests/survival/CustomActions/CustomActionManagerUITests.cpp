/*
 * Steps an action overlay through engine frames and checks when an action ends, which callback it
 * gets and what the overlay still holds at that moment. Starting an action pushes an input context
 * and an Escape callback, shows the description and begins a fade. Completing, cancelling or
 * replacing it takes those entries off before the callback runs, which is why recorded lines end
 * in "(0,0,false)". The first fixture wires its overlays by hand, while the later ones load them
 * from templates, one written by the test and one shipped. The input manager has to exist before
 * an overlay is made.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Input/Input.h"
#include "engine/Rendering/DisplaySettings.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/Text.h"
#include "engine/Widgets/UiImage.h"
#include "foundation/Input/InputManager.h"
#include "survival/CustomActions/CustomActionManagerUI.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/EngineTest.h"

using engine::CanvasGroup;
using engine::Input;
using engine::Key;
using engine::LogLevel;
using engine::SceneObject;
using engine::Time;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Runs a chosen call once, in its update. Made before any overlay is enabled, so in a frame it acts
// before the overlay's own update does.
class FrameProbe final : public engine::Behaviour {
public:
    // Counts updates since the last reset. A test sets it back to 0 so that callAt counts from its
    // own next step.
    int frame = 0;
    // The count is raised before it is compared, so it is at least 1 there and -1 matches no
    // frame.
    int callAt = -1;
    std::function<void()> call;

protected:
    void OnUpdate() override {
        // With frame reset to 0 and callAt at 6, the call runs during the sixth step. Testing for
        // equality keeps it from running again on later frames.
        if (++frame == callAt && call) call();
    }
};

// An overlay as the player's interface holds it: a canvas group, a filled bar and a label.
struct Overlay {
    // These pointers own nothing. They are good only while the overlay's scene object lives, so a
    // test that destroys the object must not follow them afterwards.
    CustomActionManagerUI* ui = nullptr;
    CanvasGroup* group = nullptr;
    engine::UiImage* fill = nullptr;
    engine::Text* label = nullptr;
};

class CustomActionTest : public testing_support::EngineTest {
protected:
    // The overlay made here is the first one, so it becomes the shared instance, and it is the one
    // whose enabled flag Record reads. The probe has to be created before it to keep the update
    // order that FrameProbe relies on.
    void SetUp() override {
        InputManager::CreateInstance();
        input = InputManager::Instance();
        context->SetName("Action");
        probe = SceneObject::Create("Probe")->AddComponent<FrameProbe>();
        overlay = MakeOverlay();
    }

    // Builds a complete overlay, in the given scene or, when scene is null, wherever
    // SceneObject::Create puts an object by default. The bar and the label are children, so they
    // are deactivated and destroyed together with the overlay.
    Overlay MakeOverlay(engine::Scene* scene = nullptr) {
        SceneObject* o = scene ? SceneObject::Create("Overlay", *scene) : SceneObject::Create("Overlay");
        // Wired up before it wakes, as a loaded template is.
        o->SetActive(false);
        Overlay made;
        made.group = o->AddComponent<CanvasGroup>();
        made.fill = SceneObject::Create("Bar", &o->GetTransform())->AddComponent<engine::UiImage>();
        made.fill->SetType(engine::ImageType::Filled);
        made.label = SceneObject::Create("Description", &o->GetTransform())->AddComponent<engine::Text>();
        made.ui = o->AddComponent<CustomActionManagerUI>();
        made.ui->SetActionContext(context.get());
        made.ui->SetCanvasGroup(made.group);
        made.ui->SetFillImage(made.fill);
        made.ui->SetLoadText(made.label);
        // From here the component can wake and enable itself, so every reference it needs has to
        // be set above this line.
        o->SetActive(true);
        return made;
    }

    // Each callback records which action ended how, with the stacks and the enabled flag as the callback
    // found them: "Craft cancelled(context entries,Escape entries,enabled)".
    CustomActionArgs Args(const std::string& name, float duration, bool canCancel = true) {
        // The name is copied into both callbacks because they run long after the caller's string
        // may be gone.
        return CustomActionArgs(
            name, duration, canCancel, [this, name] { Record(name + " completed"); },
            [this, name] { Record(name + " cancelled"); });
    }
    // Called from inside a callback, so it captures the state the overlay shows to outside code at
    // that moment. It reads the fixture's own overlay, whichever overlay ran the action.
    void Record(const std::string& what) {
        events.Record(what, ContextEntries(), input->EscapeCallbacksCount(), overlay.ui->Enabled());
    }
    int ContextEntries() const {
        // Counts matches instead of looking for one, so a context pushed twice shows up as 2 and
        // not as a plain success.
        const auto& stack = input->ContextStack();
        return static_cast<int>(std::count_if(stack.begin(), stack.end(),
                                              [this](const auto& c) { return c.Get() == context.get(); }));
    }
    // Frames of FRAME seconds.
    static float Frames(float frames) { return frames * FRAME; }
    // The key is held for one frame and released for another, so a later call is a fresh press and
    // not a continued hold.
    void PressEscape() {
        Input::InjectKey(Key::Escape, true);
        Step();
        Input::InjectKey(Key::Escape, false);
        Step();
    }
    // The alpha must be exactly 0, since an ended action hides the overlay at once and does not
    // fade it out. The input checks look at the shared stacks, so they hold only while no other
    // overlay is running an action.
    void ExpectIdle(const Overlay& o) const {
        EXPECT_FALSE(o.ui->Enabled());
        EXPECT_FLOAT_EQ(o.group->Alpha(), 0.0f);
        EXPECT_FALSE(o.group->BlocksRaycasts());
        EXPECT_EQ(ContextEntries(), 0);
        EXPECT_EQ(input->EscapeCallbacksCount(), 0);
        EXPECT_TRUE(input->IsDefaultContext());
    }
    // Alpha is left out because it depends on how long the fade has run. The exact counts of 1
    // also catch entries left behind by an action that was replaced.
    void ExpectRunning(const Overlay& o, const std::string& description) const {
        EXPECT_TRUE(o.ui->Enabled());
        EXPECT_TRUE(o.group->BlocksRaycasts());
        EXPECT_EQ(o.label->GetText(), description);
        EXPECT_EQ(ContextEntries(), 1);
        EXPECT_EQ(input->EscapeCallbacksCount(), 1);
        EXPECT_EQ(input->ActiveContext(), context.get());
    }

    InputManager* input = nullptr;
    // The tests recognise this context on the stack by its address, so every overlay made by the
    // fixture shares this one object.
    std::unique_ptr<InputContext> context = engine::DataAsset::CreateInstance<InputContext>();
    FrameProbe* probe = nullptr;
    Overlay overlay;
    testing_support::EventRecorder events;
};

}  // namespace

TEST_F(CustomActionTest, ANewOverlayIsIdleAndAnActionFadesInFillsAndCompletesOnce) {
    ExpectIdle(overlay);
    EXPECT_EQ(CustomActionManagerUI::Instance(), overlay.ui);

    // Ends between the 59th and the 60th frame.
    overlay.ui->StartAction(Args("Craft", Frames(59.5f)));
    // The entries and the label are in place as soon as StartAction returns, before any frame has
    // passed.
    ExpectRunning(overlay, "Craft");
    EXPECT_FLOAT_EQ(overlay.group->Alpha(), 0.0f) << "the fade starts from where the alpha is";

    Step(10);
    // Each frame covers 1/60 s x 10 of the way left: 1 - (5/6)^10.
    EXPECT_NEAR(overlay.group->Alpha(), 1.0f - std::pow(5.0f / 6.0f, 10.0f), 1e-4f);
    // (5/6)^10 is about 0.1615, which leaves about 0.8385. The plain number guards against a
    // mistake in the formula above.
    EXPECT_NEAR(overlay.group->Alpha(), 0.84f, 0.005f);
    // The bar follows elapsed time directly, with no smoothing: 10 of 59.5 frames is about 0.168.
    EXPECT_NEAR(overlay.fill->FillAmount(), 10.0f / 59.5f, 1e-4f);

    // This brings the total to 59 frames, half a frame short of the end. Keeping the end away from
    // a frame boundary means float rounding cannot move the completion to a neighbouring frame.
    Step(49);
    EXPECT_THAT(events.Lines(), IsEmpty());
    ExpectRunning(overlay, "Craft");
    Step();
    EXPECT_THAT(events.Lines(), ElementsAre("Craft completed(0,0,false)"));
    ExpectIdle(overlay);
    // More frames after the end must not run the completion a second time.
    Step(30);
    EXPECT_EQ(events.Lines().size(), 1u);
}

// The outcome depends on the clock and not on who notices first. At the 5th frame 5 < 5.5, so a
// stop cancels; at the 6th 6 > 5.5, so the same stop reports completion although the overlay has
// not updated yet.
TEST_F(CustomActionTest, WhatStopsAnActionInTheFrameItsEndPassesCountsItCompleted) {
    // The action ends halfway through the 6th frame; a caller acting before the overlay's own update
    // stops it, or starts another over it, in the 5th or the 6th frame.
    struct Case {
        const char* what;
        int frame;
        bool startAnother;
        const char* expected;
    } cases[] = {
        {"stopped before its end", 5, false, "First cancelled(0,0,false)"},
        {"stopped in the frame its end passed", 6, false, "First completed(0,0,false)"},
        {"replaced before its end", 5, true, "First cancelled(0,0,false)"},
        {"replaced in the frame its end passed", 6, true, "First completed(0,0,false)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.Clear();
        // Restarts the count for this case, so that callAt and the number of steps below mean the
        // same frame.
        probe->frame = 0;
        probe->callAt = c.frame;
        // The lambda refers to locals of this test, so it must not run after the test body. It
        // fires in the last frame stepped below, and the count has passed callAt from then on.
        probe->call = [&] {
            if (c.startAnother)
                overlay.ui->StartAction(Args("Second", 1.0f));
            else
                overlay.ui->StopAction();
        };
        overlay.ui->StartAction(Args("First", Frames(5.5f)));
        Step(c.frame);
        EXPECT_THAT(events.Lines(), ElementsAre(c.expected));
        if (c.startAnother) {
            // The first action's entries went before its callback; the second's are on once.
            ExpectRunning(overlay, "Second");
            // Leaves the overlay idle for the next case. The cancellation line this adds is
            // dropped by the Clear at the top of the loop.
            overlay.ui->StopAction();
        }
        ExpectIdle(overlay);
    }
}

// The flag that forbids cancelling is honoured by CancelCurrentAction alone. Escape takes a path
// that does not ask it, so the player can get out of any action.
TEST_F(CustomActionTest, EscapeStopsEvenAnActionThatCannotBeCancelled) {
    overlay.ui->StartAction(Args("Repair", 1.0f, false));
    // A refusal returns false and changes nothing: no callback runs and the input entries stay.
    EXPECT_FALSE(overlay.ui->CancelCurrentAction());
    EXPECT_THAT(events.Lines(), IsEmpty());
    ExpectRunning(overlay, "Repair");

    PressEscape();
    EXPECT_THAT(events.Lines(), ElementsAre("Repair cancelled(0,0,false)"));
    ExpectIdle(overlay);
    EXPECT_FALSE(overlay.ui->CancelCurrentAction()) << "nothing runs";

    events.Clear();
    overlay.ui->StartAction(Args("Cook", 1.0f, true));
    EXPECT_TRUE(overlay.ui->CancelCurrentAction());
    // The first call has already ended the action, so this one has nothing to cancel, and the
    // StopAction after it is harmless too. The single recorded line below proves that neither
    // repeats the callback.
    EXPECT_FALSE(overlay.ui->CancelCurrentAction());
    overlay.ui->StopAction();
    EXPECT_THAT(events.Lines(), ElementsAre("Cook cancelled(0,0,false)"));
    ExpectIdle(overlay);
}

// Both progress and fade follow scaled time, so at time scale 0 they stand still however many
// frames are drawn.
TEST_F(CustomActionTest, PausedTimeNeitherProgressesNorCompletesAnAction) {
    overlay.ui->StartAction(Args("Fire", 0.5f));
    Step(3);
    const float fill = overlay.fill->FillAmount();
    const float alpha = overlay.group->Alpha();
    Time::SetTimeScale(0.0f);
    // 120 frames would be 2 seconds of unscaled time, four times the action's duration, so an
    // overlay using real time would have completed it here.
    Step(120);
    EXPECT_FLOAT_EQ(overlay.fill->FillAmount(), fill);
    EXPECT_FLOAT_EQ(overlay.group->Alpha(), alpha);
    EXPECT_THAT(events.Lines(), IsEmpty());
    ExpectRunning(overlay, "Fire");

    Time::SetTimeScale(1.0f);
    // The action needs 30 frames and 3 had passed before the pause, so 27 remain. Stepping 30
    // leaves a margin for rounding.
    Step(30);
    EXPECT_THAT(events.Lines(), ElementsAre("Fire completed(0,0,false)"));
}

// A duration that gives no usable fraction reports progress 1. Whether the action also ends is a
// separate matter: zero and negative durations complete on the next update, while infinity and NaN
// run until something stops them.
TEST_F(CustomActionTest, AnActionWithNoSpanShowsAFullBar) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float duration;
        bool completesAtOnce;
    } cases[] = {
        {"zero", 0.0f, true},
        {"negative", -2.0f, true},
        {"endless", inf, false},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.Clear();
        const CustomActionArgs args = Args("Moment", c.duration);
        // Progress is already 1 before the action is started, so it does not depend on a start
        // time.
        EXPECT_EQ(args.GetProgress(), 1.0f);
        // Puts the bar at a value that no case expects, so the 1 read below must have been written
        // by the overlay.
        overlay.fill->SetFillAmount(0.3f);
        overlay.ui->StartAction(args);
        Step();
        // This holds for the completed cases too, since ending an action leaves the bar as it was
        // last filled.
        EXPECT_EQ(overlay.fill->FillAmount(), 1.0f);
        if (!c.completesAtOnce) {
            ExpectRunning(overlay, "Moment");
            overlay.ui->StopAction();
        }
        EXPECT_THAT(events.Lines(), ElementsAre(c.completesAtOnce ? "Moment completed(0,0,false)"
                                                                  : "Moment cancelled(0,0,false)"));
    }
}

// Callbacks run after the overlay has let go of the old action, so an action started inside one is
// kept and not cleared by the rest of the ending.
TEST_F(CustomActionTest, ACallbackMayStartTheNextActionWhichThenRunsNormally) {
    // A completion that starts the next step of a job.
    overlay.ui->StartAction(CustomActionArgs("Saw", Frames(2.5f), true, [this] {
        Record("Saw completed");
        overlay.ui->StartAction(Args("Nail", Frames(3.5f)));
    }));
    // The first action ends at 2.5 frames and so completes in the 3rd, where its callback starts
    // the second one.
    Step(3);
    EXPECT_THAT(events.Lines(), ElementsAre("Saw completed(0,0,false)"));
    ExpectRunning(overlay, "Nail");
    // The second action's time runs from the frame that started it: 3 + 3.5 = 6.5, so it completes
    // in the 7th frame, the 4th stepped here.
    Step(4);
    EXPECT_THAT(events.Lines(), ElementsAre("Saw completed(0,0,false)", "Nail completed(0,0,false)"));
    ExpectIdle(overlay);

    // A cancellation that starts another, while a third is being started: every one that is started
    // while another starts is stopped in turn, and only the last one asked for runs.
    events.Clear();
    overlay.ui->StartAction(CustomActionArgs("Dig", 1.0f, true, {}, [this] {
        Record("Dig cancelled");
        overlay.ui->StartAction(Args("Fill", 1.0f));
    }));
    // This call first stops "Dig", whose callback starts "Fill" before the call has gone on. It
    // then finds "Fill" running and stops that as well, and only after that starts "Plant".
    // Stopping just once would leave the entries of two actions on the stacks.
    overlay.ui->StartAction(Args("Plant", 1.0f));
    EXPECT_THAT(events.Lines(), ElementsAre("Dig cancelled(0,0,false)", "Fill cancelled(0,0,false)"));
    ExpectRunning(overlay, "Plant");
}

// An exception from a callback goes to the log as an error and does not reach the caller or the
// frame loop. The overlay is already idle by then, so nothing is left on the input stacks.
TEST_F(CustomActionTest, ACallbackThatThrowsIsReportedAndLeavesTheOverlayIdle) {
    overlay.ui->StartAction(
        CustomActionArgs("Weld", Frames(0.5f), true, [] { throw std::runtime_error("the torch is empty"); }));
    // The duration is half a frame, so a single step completes the action and runs the throwing
    // callback.
    Step();
    EXPECT_TRUE(log.Contains("the torch is empty", LogLevel::Error));
    ExpectIdle(overlay);

    // An int is not a std::exception, so this needs a handler that takes anything thrown.
    overlay.ui->StartAction(CustomActionArgs("Weld", 1.0f, true, {}, [] { throw 7; }));
    EXPECT_NO_THROW(overlay.ui->StopAction());
    // One error from each of the two callbacks, the completion and the cancellation.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    ExpectIdle(overlay);

    // Empty callbacks are skipped.
    overlay.ui->StartAction(CustomActionArgs("Wait", Frames(0.5f), true));
    Step();
    ExpectIdle(overlay);
    // Earlier exceptions leave no lasting mark: the same overlay accepts and runs a new action.
    overlay.ui->StartAction(Args("Weld", 1.0f));
    ExpectRunning(overlay, "Weld");
}

// Each case removes a running overlay in a different way, and all must end the same: one
// cancellation, with the context and the Escape callback already gone. An entry left behind would
// keep the player's input captured by an overlay that no longer runs.
TEST_F(CustomActionTest, WhateverTakesTheOverlayAwayMidActionCancelsItAndLetsTheInputGo) {
    struct Case {
        const char* what;
        std::function<void(const Overlay&, engine::Scene&)> takeAway;
    } cases[] = {
        {"destroyed at the end of the frame",
         [this](const Overlay& o, engine::Scene&) {
             // Destroy only marks the object, so this case steps a frame before the checks. The
             // other cases have to cancel within the call itself.
             engine::Object::Destroy(&o.ui->GetSceneObject());
             Step();
         }},
        {"destroyed at once",
         [](const Overlay& o, engine::Scene&) { SceneObject::DestroyImmediate(&o.ui->GetSceneObject()); }},
        {"the component destroyed",
         [](const Overlay& o, engine::Scene&) { engine::Object::DestroyImmediate(o.ui); }},
        {"its object deactivated",
         [](const Overlay& o, engine::Scene&) { o.ui->GetSceneObject().SetActive(false); }},
        {"its parent deactivated",
         [](const Overlay& o, engine::Scene& scene) {
             // The overlay's own active flag stays set here. It is switched off only through its
             // new parent, which has to count just the same.
             SceneObject* parent = SceneObject::Create("Interface", scene);
             o.ui->GetTransform().SetParent(&parent->GetTransform());
             parent->SetActive(false);
         }},
        {"the component disabled", [](const Overlay& o, engine::Scene&) { o.ui->SetEnabled(false); }},
        {"its scene unloaded", [this](const Overlay&, engine::Scene& scene) { runtime->UnloadScene(scene); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.Clear();
        // A separate scene for each case allows it to be unloaded without touching the fixture's
        // overlay.
        engine::Scene& scene = runtime->CreateScene(std::string("Ui ") + c.what);
        const Overlay other = MakeOverlay(&scene);
        // The action is marked as not cancellable to show that losing the overlay cancels it all
        // the same. The callbacks do not use Record, which would report the enabled flag of the
        // other overlay.
        other.ui->StartAction(CustomActionArgs(
            "Chop", 1.0f, false, [this] { events.Record("Chop completed"); },
            [this] { events.Record("Chop cancelled", ContextEntries(), input->EscapeCallbacksCount()); }));
        c.takeAway(other, scene);
        EXPECT_THAT(events.Lines(), ElementsAre("Chop cancelled(0,0)"));
        EXPECT_EQ(ContextEntries(), 0);
        EXPECT_EQ(input->EscapeCallbacksCount(), 0);
        EXPECT_TRUE(input->IsDefaultContext());
        // Escape now reaches nothing of it, and a later frame neither completes nor repeats it.
        PressEscape();
        // The action lasts 60 frames, so 70 more go well past the end it would have had.
        Step(70);
        EXPECT_EQ(events.Lines().size(), 1u);
    }
    EXPECT_EQ(CustomActionManagerUI::Instance(), overlay.ui) << "only the first overlay is the instance";
}

// A start refused by an overlay on its way out still runs the new action's cancelled callback, so
// a caller waiting for an ending gets one. The second action's callback only records, which ends
// the exchange after one refusal.
TEST_F(CustomActionTest, AnOverlayThatIsGoingCannotStartAnotherAction) {
    // Its cancellation tries to start the action again on the same overlay, as a retrying caller would.
    overlay.ui->StartAction(CustomActionArgs("Chop", 1.0f, true, {}, [this] {
        Record("Chop cancelled");
        overlay.ui->StartAction(Args("Chop again", 1.0f));
    }));
    engine::Object::Destroy(&overlay.ui->GetSceneObject());
    // Destruction happens at the end of this frame, and both callbacks run during it.
    Step();
    EXPECT_THAT(events.Lines(), ElementsAre("Chop cancelled(0,0,false)", "Chop again cancelled(0,0,false)"));
    EXPECT_TRUE(
        log.Contains("is inactive or going; the action 'Chop again' is cancelled", LogLevel::Warning));
    // The refused action must not have pushed anything, since no overlay would be left to take it
    // off.
    EXPECT_EQ(ContextEntries(), 0);
    EXPECT_EQ(input->EscapeCallbacksCount(), 0);
    EXPECT_EQ(CustomActionManagerUI::Instance(), nullptr);
}

// The instance belongs to the first overlay and is given up when that one is destroyed or its
// scene unloaded. Overlays that already exist are not promoted; only one created afterwards can
// take the free place.
TEST_F(CustomActionTest, TheFirstOverlayCreatedIsTheInstanceUntilItIsDestroyed) {
    const Overlay second = MakeOverlay();
    EXPECT_EQ(CustomActionManagerUI::Instance(), overlay.ui);
    // A later overlay still works through a direct reference.
    second.ui->StartAction(Args("Side", 1.0f));
    EXPECT_TRUE(second.ui->Enabled());
    second.ui->StopAction();

    SceneObject::DestroyImmediate(&overlay.ui->GetSceneObject());
    EXPECT_EQ(CustomActionManagerUI::Instance(), nullptr) << "another overlay does not take its place";
    const Overlay third = MakeOverlay();
    EXPECT_EQ(CustomActionManagerUI::Instance(), third.ui);

    // A scene change: the old scene's overlay is freed at the end of the frame, after the next scene's
    // overlay is made, which must be the one in use all the same.
    engine::Scene& next = runtime->CreateScene("Next");
    // Unloading has to free the instance at once. Otherwise the overlay made on the next line
    // would find the place taken and be passed over.
    runtime->UnloadScene(*third.ui->GetSceneObject().GetScene());
    const Overlay fourth = MakeOverlay(&next);
    EXPECT_EQ(CustomActionManagerUI::Instance(), fourth.ui);
    // The old overlay is freed in this step. Its teardown must leave the instance alone, because
    // it now points to another overlay.
    Step();
    EXPECT_EQ(CustomActionManagerUI::Instance(), fourth.ui);

    // The new runtime is constructed before the assignment destroys the old one, so the instance
    // has to be empty whichever of the two events comes last.
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_EQ(CustomActionManagerUI::Instance(), nullptr) << "a new runtime starts without one";
}

namespace {

// Makes no overlay of its own; the input manager is all that the template written by the test
// needs in advance.
class CustomActionContentTest : public ContentFolderTest {
protected:
    void SetUp() override { InputManager::CreateInstance(); }
};

}  // namespace

// Covers the way from JSON to a working overlay: the context is loaded by its path, and the group,
// bar and label are found by object name and component type. Each part is then checked through its
// effect on a running action.
TEST_F(CustomActionContentTest, TheOverlayReadsItsPartsFromContent) {
    content.Resource("Contexts/Busy", R"({"$type": "InputContext", "_behaviourTypes": []})");
    content.Resource("Ui/Busy", R"({
        "$type": "Template",
        "root": {
            "name": "Busy",
            "components": [
                {"$type": "CanvasGroup"},
                {"$type": "CustomActionManagerUI",
                 "_actionContext": "Contexts/Busy",
                 "_canvasGroup": {"object": "", "component": "CanvasGroup"},
                 "_fillImg": {"object": "Bar", "component": "UiImage"},
                 "_loadTxt": {"object": "Label", "component": "Text"},
                 "_alphaLerpSpeed": 6}
            ],
            "children": [
                {"name": "Bar", "components": [{"$type": "UiImage", "_type": 2}]},
                {"name": "Label", "components": [{"$type": "Text"}]}
            ]
        }
    })");
    auto* shipped = engine::Resources::Load<engine::Template>("Ui/Busy");
    ASSERT_NE(shipped, nullptr);
    SceneObject* root = engine::Instantiate(*shipped);
    auto* ui = root->GetComponent<CustomActionManagerUI>();
    auto* group = root->GetComponent<CanvasGroup>();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(group->BlocksRaycasts())
        << "an idle overlay lets the pointer through, whatever the file says";

    ui->StartAction(CustomActionArgs("Busy", 1.0f, true));
    // Comparing addresses works because loading the same path again yields the object that the
    // overlay already holds.
    EXPECT_EQ(InputManager::Instance()->ActiveContext(),
              engine::Resources::Load<InputContext>("Contexts/Busy"));
    EXPECT_EQ(root->GetTransform().Find("Label")->GetComponent<engine::Text>()->GetText(), "Busy");
    EXPECT_TRUE(group->BlocksRaycasts());
    Step();
    // The file sets a speed of 6, so one frame covers 6/60 = 0.1 of the way from 0. The hand-built
    // overlays fade at 10, which would give about 0.167, so this shows that the value was read.
    EXPECT_NEAR(group->Alpha(), 6.0f * FRAME, 1e-5f);
    EXPECT_NEAR(root->GetTransform().Find("Bar")->GetComponent<engine::UiImage>()->FillAmount(), FRAME,
                1e-5f);
    // An empty log means that no field or reference in the file drew a complaint while it was
    // read.
    EXPECT_THAT(log.Entries(), IsEmpty());
}

namespace {

// Fixes the window size so that canvas units and screen pixels agree, which the width measured in
// the test depends on.
class PlayerInterfaceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        InputManager::CreateInstance();
        engine::DisplaySettings::SetResolution(1280, 720, engine::FullScreenMode::Windowed);
    }
};

// The x extent of what one texture draws in the batch.
std::pair<float, float> ExtentX(const engine::UiBatch& batch, engine::UiTexture texture) {
    // The limits start reversed, so the first vertex found replaces both. If no command uses the
    // texture they stay reversed, and the width computed from them fails any sensible comparison.
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (const engine::UiDrawCommand& command : batch.commands) {
        if (!(command.texture == texture)) continue;
        // Goes through the index range of the command, because all commands share one vertex array
        // and only the indices tell which vertices belong to this one.
        for (uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; ++i) {
            low = std::min(low, batch.vertices[batch.indices[i]].position.x);
            high = std::max(high, batch.vertices[batch.indices[i]].position.x);
        }
    }
    return {low, high};
}

}  // namespace

TEST_F(PlayerInterfaceTest, TheShippedInterfaceShowsARunningActionInItsCanvas) {
    auto* shipped = engine::Resources::Load<engine::Template>("Ui/PlayerInterface");
    ASSERT_NE(shipped, nullptr);
    SceneObject* root = engine::Instantiate(*shipped);
    auto* canvas = root->GetComponent<engine::Canvas>();
    // Instantiating the template has already woken the overlay inside it, so it can be reached
    // through the instance without knowing its path.
    CustomActionManagerUI* ui = CustomActionManagerUI::Instance();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(canvas->RenderMode(), engine::CanvasRenderMode::ScreenSpace);
    auto* bar = root->GetTransform().Find("CustomAction/Bar")->GetComponent<engine::UiImage>();
    ASSERT_NE(bar, nullptr);
    // The sprite's image is how the bar's draw commands are told apart from the rest of the batch,
    // so the test cannot go on without it.
    ASSERT_NE(bar->GetSprite(), nullptr);

    // Builds the batch right away, without stepping a frame.
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(canvas->Batch().vertices.empty()) << "an idle overlay draws nothing";

    ui->StartAction(CustomActionArgs("Crafting a hatchet", 1.0f, true));
    Step(30);
    engine::Canvas::ForceUpdateCanvases();
    const engine::UiBatch& batch = canvas->Batch();
    ASSERT_FALSE(batch.vertices.empty());
    // Glyphs are drawn from coverage textures, so commands of that kind stand for text in the
    // batch.
    const auto glyphs = std::count_if(
        batch.commands.begin(), batch.commands.end(),
        [](const engine::UiDrawCommand& c) { return c.texture.kind == engine::UiTextureKind::Coverage; });
    EXPECT_GT(glyphs, 0) << "the description is drawn";
    // Half the duration has gone: the bar covers half its rectangle (screen pixels, scale 1 at 1280 x 720).
    const auto [left, right] = ExtentX(batch, engine::UiTexture::Of(bar->GetSprite()->Image()));
    EXPECT_NEAR(right - left, bar->GetRectTransform().Size().x * 0.5f, 1.0f);
    // The group's alpha is carried in the vertex colours, so a value this high shows that the fade
    // has reached the drawn geometry.
    EXPECT_GT(batch.vertices.front().color.a, 0.9f);
    EXPECT_THAT(log.Entries(), IsEmpty());
}
