/*
 * Feeds simulated keys, buttons, axes and pointer moves into the engine and checks what input
 * actions, their binding overrides and their content assets make of them. Input is injected first
 * and takes effect in the next Step(), which also runs the callbacks, so expectations follow a
 * Step(). The fixture records raised phases as text, and Take() hands them over and starts afresh.
 * Later tests rebind actions through a store keyed by action id and binding index, then load whole
 * action sets from JSON and look actions up by "Set/Action".
 */
#include <gmock/gmock.h>

#include <fmt/format.h>

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Input/InputAction.h"
#include "engine/Input/InputActionAsset.h"
#include "engine/Input/InputActionReference.h"
#include "engine/Input/InputBindingOverrides.h"
#include "engine/Services/Preferences.h"
#include "tests/engine/Probe.h"
#include "tests/support/ContentFolder.h"

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::EngineTest;

namespace {

// Gives the recorded lines a readable phase, so expectations can be written as plain strings such
// as "started(1)".
const char* PhaseName(InputActionPhase phase) {
    switch (phase) {
        case InputActionPhase::Disabled:
            return "disabled";
        case InputActionPhase::Waiting:
            return "waiting";
        case InputActionPhase::Started:
            return "started";
        case InputActionPhase::Performed:
            return "performed";
        case InputActionPhase::Canceled:
            return "canceled";
    }
    return "?";
}

}  // namespace

// Records every phase an action raises as "phase(value)", frame by frame.
class InputActionTest : public EngineTest {
protected:
    // Hooks one recorder to all three events, so the order of the lines is the order in which the
    // action raised them. Pass asVector for actions with two axes; the value is then read as a
    // vec2 and written "phase(x,y)". The recorder keeps a pointer to the fixture, so a watched
    // action must not raise anything after the fixture is gone.
    void Watch(InputAction& action, bool asVector = false) {
        auto record = [this, asVector](const InputCallbackContext& c) {
            if (asVector) {
                const glm::vec2 v = c.ReadValue<glm::vec2>();
                lines.push_back(fmt::format("{}({},{})", PhaseName(c.Phase()), v.x, v.y));
            } else {
                lines.push_back(fmt::format("{}({})", PhaseName(c.Phase()), c.ReadValue<float>()));
            }
        };
        action.Started.Add(record);
        action.Performed.Add(record);
        action.Canceled.Add(record);
    }
    // Moves the lines out and leaves an empty list, so each expectation sees only what was raised
    // since the last call.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
};

TEST_F(InputActionTest, AButtonStartsAndPerformsOnPressAndCancelsOnRelease) {
    InputAction jump("Jump", InputActionType::Button, {"Keyboard/Space", "Mouse/Left"});
    Watch(jump);
    Input::InjectKey(Key::Space, true);
    Step();
    EXPECT_THAT(Take(), IsEmpty()) << "a disabled action raises nothing";

    // Space is still down from the step above, so the action is enabled with one of its bindings
    // already held.
    jump.Enable();
    Step();
    EXPECT_THAT(Take(), IsEmpty()) << "a key already held when enabled waits for the next press";
    Input::InjectKey(Key::Space, false);
    Step();
    EXPECT_THAT(Take(), IsEmpty());

    // The other binding gives the first real press; one press raises both started and performed in
    // the same frame.
    Input::InjectMouseButton(MouseButton::Left, true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("started(1)", "performed(1)"));
    EXPECT_TRUE(jump.WasPressedThisFrame());
    EXPECT_EQ(jump.Phase(), InputActionPhase::Performed);
    // A second binding pressed while the first holds changes nothing.
    Input::InjectKey(Key::Space, true);
    Step();
    // Letting go of the button that began the press is not a release of the action, because Space
    // still holds it. The cancel comes only when the last held binding goes up.
    Input::InjectMouseButton(MouseButton::Left, false);
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_TRUE(jump.IsPressed());
    Input::InjectKey(Key::Space, false);
    Step();
    EXPECT_THAT(Take(), ElementsAre("canceled(0)"));
    EXPECT_TRUE(jump.WasReleasedThisFrame());
    EXPECT_EQ(jump.Phase(), InputActionPhase::Waiting);

    // Disabled mid-press, it cancels at once and stays quiet.
    Input::InjectKey(Key::Space, true);
    Step();
    // Drops the started and performed of this press, so the next Take() shows what Disable()
    // raises by itself.
    Take();
    jump.Disable();
    // There is no Step() since Disable(), so the cancel must be raised inside that call and not in
    // the next frame.
    EXPECT_THAT(Take(), ElementsAre("canceled(0)"));
    EXPECT_EQ(jump.Phase(), InputActionPhase::Disabled);
    Input::InjectKey(Key::Space, false);
    Step();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(InputActionTest, PressesAndReleasesBetweenTwoFramesAreNotLost) {
    InputAction use("Use", InputActionType::Button, {"Keyboard/E"});
    use.Enable();
    Watch(use);
    // Down and up arrive before the same Step(), so the key ends the frame as it began it.
    // Comparing only the held state from frame to frame would miss this press; all three phases
    // must come out of the one frame.
    Input::InjectKey(Key::E, true);
    Input::InjectKey(Key::E, false);
    Step();
    EXPECT_THAT(Take(), ElementsAre("started(1)", "performed(1)", "canceled(0)"));
    Input::InjectKey(Key::E, true);
    Step();
    Take();
    // The reverse case: a held key goes up and down again within one frame. It must count as a
    // release followed by a new press, in that order.
    Input::InjectKey(Key::E, false);
    Input::InjectKey(Key::E, true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("canceled(0)", "started(1)", "performed(1)"));
}

TEST_F(InputActionTest, AValueStartsOffZeroPerformsOnEveryChangeAndTheStrongestBindingDrives) {
    InputAction move("Move", InputActionType::Value,
                     {"Axis2D/Horizontal/Vertical", "Axis2D/Mouse X/Mouse Y"});
    // The stick is moved a frame before the action is enabled. Unlike a button, a value action
    // takes up input that is already there.
    Input::SetAxis("Horizontal", 0.5f);
    Step();
    Watch(move, true);
    move.Enable();
    Step();
    EXPECT_THAT(Take(), ElementsAre("started(0.5,0)", "performed(0.5,0)")) << "picks up a held stick";
    // The axes keep their value here, and an unchanged value raises nothing.
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    Input::SetAxis("Vertical", 0.5f);
    Step();
    // The mouse pair (0,-2) is now stronger than the stick pair (0.5,0.5) and replaces it. Were
    // the bindings added up, the result would be (0.5,-1.5).
    Input::SetAxis("Mouse Y", -2.0f);
    Step();
    Input::SetAxis("Mouse Y", 0.0f);
    Input::SetAxis("Horizontal", 0.0f);
    Input::SetAxis("Vertical", 0.0f);
    Step();
    // Three frames are checked at once: the stick's second axis, the mouse taking over, and every
    // axis back at zero, which cancels.
    EXPECT_THAT(Take(), ElementsAre("performed(0.5,0.5)", "performed(0,-2)", "canceled(0,0)"));
}

TEST_F(InputActionTest, APassThroughPerformsOnEveryChangeAndNeverStarts) {
    InputAction point("Point", InputActionType::PassThrough, {"Pointer/Position"});
    point.Enable();
    Watch(point, true);
    Input::InjectPointerPosition({10, 20});
    Step();
    // A second frame with the pointer in place must add no line.
    Step();
    Input::InjectPointerPosition({0, 0});
    Step();
    // Going back to (0,0) is reported as one more performed. A value action would have canceled
    // here.
    EXPECT_THAT(Take(), ElementsAre("performed(10,20)", "performed(0,0)"));
}

TEST_F(InputActionTest, CallbacksRunInTheFrameOfTheInputBeforeOrWithoutAnyRead) {
    InputAction use("Use", InputActionType::Button, {"Keyboard/E"});
    use.Enable();
    // Both the callback and the component's update write into this list, so it shows which of them
    // ran first within the frame.
    std::vector<std::string> order;
    use.Performed.Add([&](const InputCallbackContext&) { order.push_back("performed"); });
    auto* reader = SceneObject::Create("Reader")->AddComponent<Probe>();
    reader->onUpdate = [&](Probe&) {
        if (use.WasPressedThisFrame()) order.push_back("update sees the press");
    };
    Input::InjectKey(Key::E, true);
    Step();
    // The callback comes before the update that reads the action, and both fall in the one frame
    // of the press.
    EXPECT_THAT(order, ElementsAre("performed", "update sees the press"));

    // With nobody reading, the frame step still runs the callbacks in that frame.
    reader->SetEnabled(false);
    order.clear();
    // The key is still down from the first half, so it has to go up for a frame before it can
    // count as a new press.
    Input::InjectKey(Key::E, false);
    Step();
    Input::InjectKey(Key::E, true);
    Step();
    EXPECT_THAT(order, ElementsAre("performed"));
}

TEST_F(InputActionTest, ACallbackMayDisableItsOwnActionOrEnableAnother) {
    // Both actions listen to the same key, so the press that sets off the first is also held when
    // its callback enables the second.
    InputAction first("First", InputActionType::Button, {"Keyboard/E"});
    InputAction second("Second", InputActionType::Button, {"Keyboard/E"});
    Watch(second);
    first.Enable();
    // Disables the action while it is still raising its own press: started has run and performed
    // has not. The performed that would follow must then be left out.
    first.Started.Add([&](const InputCallbackContext&) {
        first.Disable();
        second.Enable();
    });
    bool performed = false;
    first.Performed.Add([&](const InputCallbackContext&) { performed = true; });
    Input::InjectKey(Key::E, true);
    // The second frame gives the newly enabled action a whole frame with E held, in which it could
    // wrongly start.
    Step(2);
    EXPECT_FALSE(performed);
    EXPECT_FALSE(first.Enabled());
    EXPECT_THAT(Take(), IsEmpty()) << "the newly enabled one waits for the next press";
    Input::InjectKey(Key::E, false);
    Step();
    Input::InjectKey(Key::E, true);
    Step();
    // Only the second action is watched. The first stays disabled, so this new press belongs to
    // the second alone.
    EXPECT_THAT(Take(), ElementsAre("started(1)", "performed(1)"));
}

TEST_F(InputActionTest, TheBuiltInEscapeActionReadsTheEscapeKey) {
    InputAction& escape = Input::EscapeAction();
    EXPECT_EQ(escape.Id(), "Escape");
    escape.Enable();
    Input::InjectKey(Key::Escape, true);
    Step();
    EXPECT_TRUE(escape.WasPerformedThisFrame());
    // The test holds only a reference to an action that Input hands out, so it is switched off
    // again before the test ends.
    escape.Disable();
}

// ---- binding overrides ----

class InputBindingOverrideTest : public InputActionTest {};

TEST_F(InputBindingOverrideTest, AnOverrideReplacesTheBindingUntilItIsRemoved) {
    InputActionMap player("Player");
    // The map hands back a reference to the action it made, and the action's id is the map's name,
    // a slash and its own name. Overrides are stored under that id.
    InputAction& jump = player.AddAction("Jump", InputActionType::Button, {"Keyboard/Space", "Mouse/Right"});
    EXPECT_EQ(jump.Id(), "Player/Jump");
    player.Enable();
    Watch(jump);

    // A path that names no known control is refused with false and a warning, and the binding
    // stays as it was. An index past the last binding throws instead: with two bindings, 0 and 1
    // are valid and 2 is not.
    EXPECT_FALSE(jump.ApplyBindingOverride(0, "Keyboard/Spacebar"));
    EXPECT_TRUE(
        log.Contains("'Keyboard/Spacebar' of the input action 'Player/Jump' was refused", LogLevel::Warning));
    EXPECT_THROW(jump.ApplyBindingOverride(2, "Keyboard/J"), std::out_of_range);
    ASSERT_TRUE(jump.ApplyBindingOverride(0, "Keyboard/J"));
    // EffectivePath() is what the action listens to now; BindingPath() keeps the path it was made
    // with, which is what removing the override goes back to.
    EXPECT_EQ(jump.EffectivePath(0), "Keyboard/J");
    EXPECT_EQ(jump.BindingPath(0), "Keyboard/Space");

    // The replaced key must do nothing. An override takes the binding's place and does not add to
    // it.
    Input::InjectKey(Key::Space, true);
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    Input::InjectKey(Key::J, true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("started(1)", "performed(1)"));
    Input::InjectKey(Key::J, false);
    // Space was held all through the J press, so it is let go as well; otherwise the press after
    // the override is removed would not be a new one.
    Input::InjectKey(Key::Space, false);
    Step();
    Take();

    jump.RemoveBindingOverride(0);
    Input::InjectKey(Key::Space, true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("started(1)", "performed(1)"));
    // The action keeps no override of its own: removing it there also empties the shared store.
    EXPECT_EQ(InputBindingOverrides::Count(), 0u);
}

TEST_F(InputBindingOverrideTest, OverridesGoThroughThePreferenceAsStableJsonAndMeetActionsMadeLater) {
    // UI/Escape is set first but comes second in the JSON below, so the text does not depend on
    // the order of the calls.
    InputBindingOverrides::Set("UI/Escape", 0, "Keyboard/Backspace");
    InputBindingOverrides::Set("Player/Jump", 1, "Mouse/Middle");
    const std::string json = InputBindingOverrides::SaveToJson();
    EXPECT_EQ(json, R"({"bindings":[{"action":"Player/Jump","index":1,"path":"Mouse/Middle"},)"
                    R"({"action":"UI/Escape","index":0,"path":"Keyboard/Backspace"}]})");
    ASSERT_TRUE(InputBindingOverrides::SaveToPreferences());
    // Emptying the store and reading the preferences again means the string checked next comes
    // from the saved file and not from memory.
    InputBindingOverrides::RemoveAll();
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("rebinds"), json);

    ASSERT_TRUE(InputBindingOverrides::LoadFromPreferences());
    // The map is made after the overrides were loaded. Its action still gets the new path, because
    // the store is matched by id "UI/Escape" and index 0.
    InputActionMap ui("UI");
    InputAction& escape = ui.AddAction("Escape", InputActionType::Button, {"Keyboard/Escape"});
    EXPECT_EQ(escape.EffectivePath(0), "Keyboard/Backspace");
    escape.Enable();
    Input::InjectKey(Key::Backspace, true);
    Step();
    EXPECT_TRUE(escape.WasPerformedThisFrame());
    InputBindingOverrides::RemoveAll();
    // RemoveAll() reaches an action that already exists, with no need to enable it again.
    EXPECT_EQ(escape.EffectivePath(0), "Keyboard/Escape");
}

TEST_F(InputBindingOverrideTest, UnreadableOverridesChangeNothingAndBadEntriesAreSkipped) {
    InputBindingOverrides::Set("UI/Escape", 0, "Keyboard/Backspace");
    // Empty text, text that is not JSON, a root that is no object, and a "bindings" that is no
    // list: each is refused as a whole with one error, and the override set above must survive
    // each of them.
    for (const char* text : {"", "not json", "[]", R"({"bindings": 3})"}) {
        EXPECT_FALSE(InputBindingOverrides::LoadFromJson(text)) << text;
        ASSERT_NE(InputBindingOverrides::Find("UI/Escape", 0), nullptr) << text;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 4);

    // Here the list itself is readable, so loading succeeds and only entries are dropped. Of five,
    // the first is kept; a negative index, a missing index, an unknown key and an entry that is no
    // object cost one warning each.
    ASSERT_TRUE(InputBindingOverrides::LoadFromJson(R"({"bindings": [
        {"action": "Player/Jump", "index": 0, "path": "Keyboard/J"},
        {"action": "Player/Run", "index": -1, "path": "Keyboard/K"},
        {"action": "Player/Crouch", "path": "Keyboard/C"},
        {"action": "Player/Use", "index": 0, "path": "Keyboard/Nope"},
        "Player/Look"]})"));
    EXPECT_EQ(InputBindingOverrides::Count(), 1u) << "loading replaces what was there";
    EXPECT_EQ(*InputBindingOverrides::Find("Player/Jump", 0), "Keyboard/J");
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

// ---- action sets as content ----

class InputActionAssetTest : public ContentFolderTest {};

TEST_F(InputActionAssetTest, SetsAndActionsAreMadeFromContentAndFoundByReference) {
    // Three parts are wrong and each costs one error: the second "Point", type 7 and the second
    // "UI". The rest still loads, which leaves two sets, with Escape and the first Point in UI.
    Write("Input/Game.json", R"({"$type": "InputActionAsset", "_maps": [
        {"name": "UI", "actions": [
            {"name": "Escape", "type": 0, "bindings": ["Keyboard/Escape"]},
            {"name": "Point", "type": 2, "bindings": ["Pointer/Position"]},
            {"name": "Point", "type": 0, "bindings": ["Mouse/Left"]},
            {"name": "Odd", "type": 7, "bindings": []}]},
        {"name": "Player", "actions": [{"name": "Jump", "bindings": ["Keyboard/Space", "Keyboard/Jump"]}]},
        {"name": "UI", "actions": []}]})");
    Write("Input/Holder.json", R"({"$type": "InputActionAsset"})");
    auto* asset = Resources::Load<InputActionAsset>("Input/Game");
    ASSERT_NE(asset, nullptr);
    ASSERT_EQ(asset->MapCount(), 2u);
    EXPECT_EQ(asset->FindMap("UI")->ActionCount(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 3) << "a taken action name, an unknown type, a taken set name";

    InputAction* jump = asset->FindAction("Player/Jump");
    ASSERT_NE(jump, nullptr);
    // Jump has no "type" in the JSON, so a missing type reads as Button.
    EXPECT_EQ(jump->Type(), InputActionType::Button);
    EXPECT_EQ(jump->Id(), "Player/Jump");
    EXPECT_EQ(asset->FindAction("Player/Fly"), nullptr);
    // The set's name is part of the id; the bare action name finds nothing.
    EXPECT_EQ(asset->FindAction("Jump"), nullptr);

    // "Keyboard/Jump" names no key. It was not among the three load errors; the warning is there
    // once the asset is enabled and stepped. The action goes on with its other binding, Space.
    asset->Enable();
    Step();
    EXPECT_TRUE(log.Contains("'Player/Jump' ignores the binding 'Keyboard/Jump'", LogLevel::Warning));
    Input::InjectKey(Key::Space, true);
    Step();
    EXPECT_TRUE(jump->WasPerformedThisFrame());
    asset->Disable();
    EXPECT_FALSE(jump->Enabled());

    // A reference is stored as the asset's path plus the action's id, and must lead to the very
    // same action object as the asset's own lookup.
    nlohmann::json json = nlohmann::json::parse(R"({"_asset": "Input/Game", "_action": "UI/Escape"})");
    InputActionReference reference;
    ReadContext context;
    Serializer<InputActionReference>::Read(json, reference, context);
    ASSERT_NE(reference.Action(), nullptr);
    EXPECT_EQ(reference.Action(), asset->FindAction("UI/Escape"));
    // Changing the id after a successful lookup must not give the earlier action again. IsSet()
    // tells only that the reference was filled in, not that it leads to an action.
    reference._action = "UI/Nothing";
    EXPECT_EQ(reference.Action(), nullptr);
    EXPECT_TRUE(reference.IsSet());
    EXPECT_FALSE(InputActionReference{}.IsSet());
}

TEST(ShippedInput, TheGameInputAssetHasTheEscapeAction) {
    // There is no fixture here, so the test sets up its own log and runtime. The log is made
    // first, so it also catches what the runtime's start writes.
    engine::LogCapture log;
    Runtime runtime;
    auto* asset = Resources::Load<InputActionAsset>("Input/GameInput");
    ASSERT_NE(asset, nullptr);
    InputAction* escape = asset->FindAction("UI/Escape");
    ASSERT_NE(escape, nullptr);
    EXPECT_EQ(escape->BindingPath(0), "Keyboard/Escape");
    // Goes through every binding of every action in the asset, so a path that cannot be parsed
    // fails here with the action's id and the binding's index.
    for (size_t m = 0; m < asset->MapCount(); ++m)
        for (size_t a = 0; a < asset->MapAt(m).ActionCount(); ++a) {
            InputAction& action = asset->MapAt(m).ActionAt(a);
            for (size_t b = 0; b < action.BindingCount(); ++b)
                EXPECT_TRUE(InputControl::Parse(action.BindingPath(b))) << action.Id() << " " << b;
        }
    // Loading has to be silent as well: even one warning from the shipped asset fails the test.
    EXPECT_TRUE(log.Entries().empty());
}
