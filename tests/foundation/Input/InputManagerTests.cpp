/*
 * Checks how the input manager switches input behaviours, handles Escape and shares actions.
 * Behaviours register themselves when created, so the manager has to exist first; the context on
 * top of the stack then decides which of them are enabled. Escape has its own stack of callbacks,
 * where one press runs the top one and counts for the rest of that frame. Actions count their
 * users and stay enabled until the last one leaves. The last tests load the manager from content,
 * first the shipped asset and then one whose references are missing.
 */
#include <gmock/gmock.h>

#include <fmt/format.h>

#include "engine/Content/Resources.h"
#include "engine/Input/Input.h"
#include "engine/Input/InputActionAsset.h"
#include "foundation/Input/DravonInputExtensions.h"
#include "foundation/Input/InputManager.h"
#include "foundation/Input/UIInput.h"
#include "tests/support/ContentFolder.h"

using engine::Input;
using engine::InputAction;
using engine::InputActionType;
using engine::Key;
using engine::LogLevel;
using engine::SceneObject;
using testing::ElementsAre;
using testing_support::EngineTest;

namespace sample {

// An input behaviour of a feature, switched by the contexts.
class WalkInput : public engine::Behaviour, public IInputBehaviour {
public:
    explicit WalkInput(InputEnableMode mode = InputEnableMode::BasedOnContext) : _mode(mode) {}
    // The interface and the component both have an enabled state. Forwarding makes them one, so a
    // switch by the manager is the switch the engine sees. The qualified call is needed, as a
    // plain Enabled() would call this function again.
    bool Enabled() const override { return engine::Behaviour::Enabled(); }
    void SetEnabled(bool enabled) override { engine::Behaviour::SetEnabled(enabled); }
    InputEnableMode EnableMode() const override { return _mode; }

protected:
    // BuildInput inherits this registration and is still matched by its own type, not as a
    // WalkInput.
    void OnCreate() override { InputManager::TryRegister(*this); }
    void OnDestroy() override { InputManager::TryUnregister(*this); }

private:
    InputEnableMode _mode;
};

// Adds nothing but a distinct type, to show that a context listing the base does not enable a
// derived behaviour.
class BuildInput final : public WalkInput {
public:
    using WalkInput::WalkInput;
};

// Records in each update whether the Escape stack counts, as a pause menu deciding whether to open would.
class PauseReader : public engine::Behaviour {
public:
    // "has/count": whether the stack counts, and how many callbacks wait.
    std::vector<std::string> seen;

protected:
    void OnUpdate() override {
        const InputManager& m = *InputManager::Instance();
        const bool has = m.HasEscapeCallbacks();
        // Both values come from the same update, so "true/0" means that a press in this frame has
        // already emptied the stack.
        seen.push_back(fmt::format("{}/{}", has, m.EscapeCallbacksCount()));
    }
};

// Closes on Escape; the Escape stack holds it by (object, function).
class Panel : public engine::Behaviour {
public:
    void Close() { ++closed; }
    // Gives a second function on the same object, for the check that callbacks differ by function
    // too.
    void Other() {}
    int closed = 0;
};

}  // namespace sample

// Content refers to WalkInput by name in "_behaviourTypes", so the name has to be registered.
// BuildInput is named just in code.
CAMPER_REGISTER_TYPE(sample::WalkInput)

using sample::BuildInput;
using sample::Panel;
using sample::PauseReader;
using sample::WalkInput;

class InputManagerTest : public EngineTest {
protected:
    // The listener is added before a test pushes anything, so contextChanges counts from the first
    // push. The contexts get names because Stack() reports names.
    void SetUp() override {
        InputManager::CreateInstance();
        manager = InputManager::Instance();
        manager->ContextChanged.Add([this] { ++contextChanges; });
        walking->SetName("Walking");
        walking->AddBehaviourType<WalkInput>();
        building->SetName("Building");
        building->AddBehaviourType<BuildInput>();
    }
    // Each behaviour gets a scene object of its own, so a test can destroy one and leave the
    // others.
    template <class T>
    T* Make(InputEnableMode mode = InputEnableMode::BasedOnContext) {
        return SceneObject::Create("Input")->AddComponent<T>(mode);
    }
    // The names run from bottom to top, so the active context is the last.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const auto& c : manager->ContextStack()) names.push_back(c->Name());
        return names;
    }
    // The press has to be down while the frame runs. The key is released afterwards so that the
    // next call counts as a new press.
    void PressEscape() {
        Input::InjectKey(Key::Escape, true);
        Step();
        Input::InjectKey(Key::Escape, false);
    }

    InputManager* manager = nullptr;
    int contextChanges = 0;
    // The fixture owns both contexts and hands the manager plain pointers, so they have to outlive
    // their time on the stack.
    std::unique_ptr<InputContext> walking = engine::DataAsset::CreateInstance<InputContext>();
    std::unique_ptr<InputContext> building = engine::DataAsset::CreateInstance<InputContext>();
};

TEST_F(InputManagerTest, AFreshManagerStartsInAStandInDefaultContextWithTheBuiltInEscape) {
    ASSERT_NE(manager->ActiveContext(), nullptr);
    EXPECT_TRUE(manager->IsDefaultContext());
    // CreateInstance() reads no asset, so the manager supplies the context itself and uses the
    // engine's own Escape action. Unlike an asset that lacks these references, this logs no
    // warning.
    EXPECT_EQ(Stack(), std::vector<std::string>{"Default"});
    EXPECT_EQ(manager->EscapeInput(), &Input::EscapeAction());
    EXPECT_TRUE(Input::EscapeAction().Enabled());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(InputManagerTest, TheStackActivatesItsTopAndNeverEmpties) {
    struct Case {
        const char* name;
        // The loop below passes the walking context first and the building context second.
        std::function<void(InputManager&, InputContext&, InputContext&)> run;
        const char* active;
        std::vector<std::string> stack;
        int changes;
    };
    const Case cases[] = {
        {"push A, push B, pop A",
         [](InputManager& m, InputContext& a, InputContext& b) {
             m.PushContext(&a);
             m.PushContext(&b);
             // A lies under B here, so it leaves the stack without touching the active context:
             // two pushes, two changes, none for the pop.
             m.PopContext(&a);
         },
         "Building",
         {"Default", "Building"},
         2},
        {"push A, pop A",
         [](InputManager& m, InputContext& a, InputContext&) {
             m.PushContext(&a);
             // Uncovering the default is a change as well, which makes two with the push.
             m.PopContext(&a);
         },
         "Default",
         {"Default"},
         2},
        {"push A twice, pop A once",
         [](InputManager& m, InputContext& a, InputContext&) {
             m.PushContext(&a);
             // Pushes of the same context are counted, and one pop undoes one of them. Walking
             // stays active throughout, so just the first push raises the event.
             m.PushContext(&a);
             m.PopContext(&a);
         },
         "Walking",
         {"Default", "Walking"},
         1},
        {"none, and a context not on the stack",
         [](InputManager& m, InputContext&, InputContext& b) {
             // A null context and a context that is not on the stack are ignored without an event.
             m.PushContext(nullptr);
             m.PopContext(nullptr);
             m.PopContext(&b);
         },
         "Default",
         {"Default"},
         0},
        {"the default popped",
         [](InputManager& m, InputContext&, InputContext&) { m.PopContext(m.DefaultContext()); },
         "Default",
         {"Default"},
         0},
    };
    for (const Case& c : cases) {
        InputManager::CreateInstance();
        // Set back after CreateInstance(), so that anything this call raises is not counted for
        // the case.
        contextChanges = 0;
        c.run(*manager, *walking, *building);
        EXPECT_EQ(manager->ActiveContext()->Name(), c.active) << c.name;
        EXPECT_EQ(Stack(), c.stack) << c.name;
        EXPECT_EQ(contextChanges, c.changes) << c.name;
    }
}

TEST_F(InputManagerTest, BehavioursFollowTheActiveContextByTheirOwnTypeAndMode) {
    WalkInput* walk = Make<WalkInput>();
    BuildInput* build = Make<BuildInput>();
    WalkInput* always = Make<WalkInput>(InputEnableMode::AlwaysEnabled);
    WalkInput* never = Make<WalkInput>(InputEnableMode::AlwaysDisabled);
    WalkInput* manual = Make<WalkInput>(InputEnableMode::Manual);
    // One digit for each behaviour, in the order walk, build, always, never, manual. The cast is
    // needed because a braced list in a range loop must have a single element type.
    auto states = [&] {
        std::string s;
        for (WalkInput* b : {walk, static_cast<WalkInput*>(build), always, never, manual})
            s += b->Enabled() ? '1' : '0';
        return s;
    };
    // The default context lists neither type, so walk and build are off. "Always" is on, and
    // manual still has the enabled state it was created with.
    EXPECT_EQ(states(), "00101") << "registration switches at once; manual keeps its state";
    // Manual is set by hand before each push, and its last digit shows that the switch leaves it
    // as set: 0 here, 1 after the next.
    manual->SetEnabled(false);
    manager->PushContext(walking.get());
    // The walking context lists WalkInput, the base of BuildInput: that does not enable BuildInput.
    EXPECT_EQ(states(), "10100");
    manual->SetEnabled(true);
    manager->PushContext(building.get());
    EXPECT_EQ(states(), "01101");
    manager->PopContext(building.get());
    EXPECT_EQ(states(), "10101");

    // A behaviour destroyed without unregistering is skipped; an unregistered one is left alone.
    engine::Object::DestroyImmediate(&walk->GetSceneObject());
    manager->UnregisterBehaviour(*build);
    manager->PushContext(building.get());
    // The building context would enable a registered BuildInput. This one keeps the false it had
    // under the walking context, which shows that the manager no longer touches it.
    EXPECT_FALSE(build->Enabled());
}

TEST_F(InputManagerTest, ContextsFromContentResolveTheirTypeNames) {
    ContentFolder content;
    content.Resource("Input/Walking",
                     R"({"$type": "InputContext", "_behaviourTypes": ["WalkInput", "Jetpack"]})");
    auto* fromContent = engine::Resources::Load<InputContext>("Input/Walking");
    ASSERT_NE(fromContent, nullptr);
    // The new content folder reset the resources, and the manager with them.
    InputManager::CreateInstance();
    // SetUp() fetched its pointer before the reset, so it has to be fetched again. The behaviour
    // is created after this so that it registers with the new manager.
    manager = InputManager::Instance();
    WalkInput* walk = Make<WalkInput>();
    manager->PushContext(fromContent);
    EXPECT_TRUE(walk->Enabled());
    // The unknown name is left out and the known one still works: two names give one type.
    EXPECT_EQ(fromContent->BehaviourTypes().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "an unknown name is reported once";
    EXPECT_TRUE(log.Contains("'Jetpack', which is no registered component type"));
}

TEST_F(InputManagerTest, OneEscapeRunsTheTopCallbackAndCountsForTheRestOfThatFrame) {
    Panel* inventory = SceneObject::Create("Inventory")->AddComponent<Panel>();
    Panel* map = SceneObject::Create("Map")->AddComponent<Panel>();
    int named = 0;
    manager->PushEscapeCallback(EscapeCallback(inventory, &Panel::Close));
    manager->PushEscapeCallback(EscapeCallback(map, &Panel::Close));
    manager->PushEscapeCallback(EscapeCallback::Named(map, "count", [&] { ++named; }));
    // An empty callback is not taken. Of five pushes one is empty and one is a repeat, which
    // leaves three: from the bottom, the map's Close, "count" and the inventory's Close.
    manager->PushEscapeCallback(EscapeCallback());
    // Pushed again: moves to the top instead of being added twice.
    manager->PushEscapeCallback(EscapeCallback(inventory, &Panel::Close));
    ASSERT_EQ(manager->EscapeCallbacksCount(), 3);
    EXPECT_TRUE(manager->EscapeCallbacks().back() == EscapeCallback(inventory, &Panel::Close));
    // Callbacks are equal when both the object and the function match.
    EXPECT_FALSE(EscapeCallback(inventory, &Panel::Close) == EscapeCallback(map, &Panel::Close));
    EXPECT_FALSE(EscapeCallback(inventory, &Panel::Close) == EscapeCallback(inventory, &Panel::Other));

    PressEscape();
    EXPECT_EQ(inventory->closed, 1);
    EXPECT_EQ(manager->EscapeCallbacksCount(), 2);
    // A lambda cannot be compared, so a named callback is found by its object and name, and the
    // function given here can be empty. Popping removes it without running it.
    manager->PopEscapeCallback(EscapeCallback::Named(map, "count", {}));
    ASSERT_EQ(manager->EscapeCallbacksCount(), 1);
    EXPECT_EQ(named, 0);

    // A pause menu reading the stack in its update in the frame of the last Escape must not open.
    auto* pause = SceneObject::Create("Pause")->AddComponent<PauseReader>();
    PressEscape();
    EXPECT_EQ(map->closed, 1);
    EXPECT_EQ(manager->EscapeCallbacksCount(), 0);
    // The callback ran before this update and left nothing waiting, but the press still counts. If
    // the answer followed the count alone, the press that closes the map would open a pause menu
    // too.
    EXPECT_THAT(pause->seen, ElementsAre("true/0")) << "its first update is in the frame of the press";
    // No new frame has begun since the press, so it still counts. The next Step() ends that.
    EXPECT_TRUE(manager->HasEscapeCallbacks());
    Step();
    EXPECT_FALSE(manager->HasEscapeCallbacks());
    PressEscape();
    // With an empty stack the press is not taken, so a pause menu may open on it.
    EXPECT_FALSE(manager->HasEscapeCallbacks()) << "Escape with nothing to close consumes nothing";
    EXPECT_EQ(inventory->closed, 1);
}

TEST_F(InputManagerTest, ACallbackWhoseObjectIsGoneIsPassedOver) {
    Panel* kept = SceneObject::Create("Kept")->AddComponent<Panel>();
    Panel* gone = SceneObject::Create("Gone")->AddComponent<Panel>();
    manager->PushEscapeCallback(EscapeCallback(kept, &Panel::Close));
    manager->PushEscapeCallback(EscapeCallback(gone, &Panel::Close));
    engine::Object::DestroyImmediate(&gone->GetSceneObject());
    // Two were pushed, but the one whose object is destroyed is no longer counted.
    EXPECT_EQ(manager->EscapeCallbacksCount(), 1);
    // The press is not spent on the destroyed panel at the top; it reaches the next live callback.
    PressEscape();
    EXPECT_EQ(kept->closed, 1);
    // The first part may be true, since the press was taken in this frame. What must not happen is
    // that a callback still waits.
    EXPECT_FALSE(manager->HasEscapeCallbacks() && manager->EscapeCallbacksCount() > 0);
}

TEST_F(InputManagerTest, SharedActionsStayEnabledUntilTheirLastUserLetsGo) {
    InputAction use("Use", InputActionType::Button, {"Keyboard/E"});
    // Registering adds a user and enables the action. The returned handle is needed to unregister
    // this handler later.
    const auto first =
        DravonInputExtensions::RegisterPerformed(use, [](const engine::InputCallbackContext&) {});
    const auto second =
        DravonInputExtensions::RegisterStarted(use, [](const engine::InputCallbackContext&) {});
    // Performed and started handlers share one count, so removing the first of them leaves the
    // action enabled.
    EXPECT_EQ(DravonInputExtensions::UserCount(use), 2);
    DravonInputExtensions::UnregisterPerformed(use, first);
    EXPECT_TRUE(use.Enabled());
    DravonInputExtensions::UnregisterStarted(use, second);
    EXPECT_FALSE(use.Enabled());
    // With no users left this changes nothing, and the count stays at 0 instead of going below it.
    DravonInputExtensions::TryDisable(use);
    EXPECT_EQ(DravonInputExtensions::UserCount(use), 0);

    // The manager counts as a user of its Escape input: a behaviour letting go of it leaves Escape working.
    InputAction& escape = *manager->EscapeInput();
    const auto borrowed =
        DravonInputExtensions::RegisterPerformed(escape, [](const engine::InputCallbackContext&) {});
    // The borrower's leaving takes the count back to the manager's own share. Without that share
    // it would reach 0 and Escape would be disabled for everyone.
    DravonInputExtensions::UnregisterPerformed(escape, borrowed);
    EXPECT_TRUE(escape.Enabled());
}

TEST_F(InputManagerTest, UIInputGivesTheEventSystemInputWhileItsContextIsActive) {
    auto menu = engine::DataAsset::CreateInstance<InputContext>();
    menu->AddBehaviourType<UIInput>();
    SceneObject::Create("Event System")->AddComponent<UIInput>();
    EXPECT_FALSE(Input::EventSystemInputEnabled()) << "the default context does not list it";
    // The context enables the UIInput component, and event system input follows that component's
    // state.
    manager->PushContext(menu.get());
    EXPECT_TRUE(Input::EventSystemInputEnabled());
    manager->PopContext(menu.get());
    EXPECT_FALSE(Input::EventSystemInputEnabled());
}

// ---- the shipped manager ----

class ShippedInputManagerTest : public EngineTest {};

TEST_F(ShippedInputManagerTest, LoadsItsDefaultContextAndTheEscapeActionFromContent) {
    // Reads the manager from its resource, where CreateInstance() in the other fixture builds one
    // without content.
    InputManager::LoadOrCreateInstance();
    InputManager* manager = InputManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->ResourcePath(), "Managers/InputManager");
    ASSERT_NE(manager->ActiveContext(), nullptr);
    EXPECT_EQ(manager->ActiveContext()->ResourcePath(), "Input/Contexts/Default");
    auto* actions = engine::Resources::Load<engine::InputActionAsset>("Input/GameInput");
    ASSERT_NE(actions, nullptr);
    // Compares addresses: the manager has to use the very action of the shared asset, so that
    // enabling it or adding handlers affects both.
    EXPECT_EQ(manager->EscapeInput(), actions->FindAction("UI/Escape"));
    EXPECT_TRUE(log.Entries().empty());

    Panel* panel = SceneObject::Create("Panel")->AddComponent<Panel>();
    manager->PushEscapeCallback(EscapeCallback(panel, &Panel::Close));
    Input::InjectKey(Key::Escape, true);
    Step();
    EXPECT_EQ(panel->closed, 1);
}

class InputManagerContentTest : public ContentFolderTest {};

TEST_F(InputManagerContentTest, AnAssetWithoutItsReferencesWarnsAndStillWorks) {
    Write("Managers/InputManager.json",
          R"({"$type": "InputManager", "_escapeInput": {"_action": "UI/Gone"}})");
    // The asset names an action that does not exist and sets no default context. Each gap gives
    // its own warning, and the manager falls back to the same default context and Escape action as
    // one created in code.
    InputManager::LoadOrCreateInstance();
    InputManager* manager = InputManager::Instance();
    EXPECT_TRUE(log.Contains("the Escape input 'UI/Gone' is not found", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("no default input context is set", LogLevel::Warning));
    EXPECT_TRUE(manager->IsDefaultContext());
    EXPECT_EQ(manager->EscapeInput(), &Input::EscapeAction());
}
