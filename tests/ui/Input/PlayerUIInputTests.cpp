/*
 * Checks that the interface's input components register with their root and switch on and off as
 * input contexts are pushed and popped. SetUp writes the contexts and an interface template as
 * JSON, creates the input manager and then instantiates the template, so references between
 * objects are resolved from content too. Tests then change the manager's context stack and read
 * the enabled flags back as a short string.
 */
#include <gmock/gmock.h>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "foundation/Input/InputManager.h"
#include "tests/support/ContentFolder.h"
#include "tests/ui/TestCharacterUI.h"
#include "ui/Input/ItemActionInput.h"
#include "ui/Input/ItemDragInput.h"
#include "ui/Input/PauseUIInput.h"
#include "ui/Input/WheelUIInput.h"

using engine::SceneObject;

namespace {

// Adds nothing to its base; it exists so that the template has a concrete pause menu type to name.
class TestPauseMenu final : public PauseMenuUI {};
class TestWheel final : public SceneBehaviour, public IWheelUI {};

}  // namespace

// The template names its components by string, so these types must be registered before SetUp
// loads it.
CAMPER_REGISTER_TYPE(TestCharacterUI)
CAMPER_REGISTER_TYPE(TestPauseMenu)
CAMPER_REGISTER_TYPE(TestWheel)

class PlayerUIInputTest : public ContentFolderTest {
protected:
    void SetUp() override {
        Write(
            "Input/Inventory.json",
            R"({"$type": "InputContext", "_behaviourTypes": ["ItemActionInput", "ItemDragInput", "WheelUIInput"]})");
        Write("Input/Play.json", R"({"$type": "InputContext", "_behaviourTypes": ["PauseUIInput"]})");
        Write("Input/Bases.json",
              R"({"$type": "InputContext", "_behaviourTypes": ["PlayerUIInputBehaviour"]})");
        // The order of the children matters: tests reach the pause menu as child 0, the wheel as
        // child 1 and the inputs as child 2. An `_enableMode` of 1 is read back as AlwaysEnabled.
        Write("Interface.json", R"({"$type": "Template", "root": {
            "name": "Player UI", "components": [{"$type": "TestCharacterUI"}],
            "children": [
                {"name": "Pause Menu", "components": [{"$type": "TestPauseMenu"}]},
                {"name": "Wheel", "components": [{"$type": "TestWheel"}]},
                {"name": "Inputs", "components": [
                    {"$type": "PauseUIInput", "_pauseMenu": {"object": "Pause Menu"}},
                    {"$type": "WheelUIInput", "_wheel": {"object": "Wheel"}},
                    {"$type": "ItemActionInput"},
                    {"$type": "ItemDragInput", "_enableMode": 1}]}]}})");
        // Has to exist before the template is instantiated, because the inputs join it.
        InputManager::CreateInstance();
        manager = InputManager::Instance();
        SceneObject* ui = engine::Instantiate(*engine::Resources::Load<engine::Template>("Interface"));
        root = ui->GetComponent<TestCharacterUI>();
        inputs = ui->ChildAt(2);
    }
    // Pause, wheel, item action, item drag: '1' for enabled.
    std::string States() const {
        std::string s;
        // The casts give the list one element type. Each component is dereferenced without a
        // check, so this works only while the inputs object is alive and holds all four.
        for (const engine::Behaviour* b :
             {static_cast<const engine::Behaviour*>(inputs->GetComponent<PauseUIInput>()),
              static_cast<const engine::Behaviour*>(inputs->GetComponent<WheelUIInput>()),
              static_cast<const engine::Behaviour*>(inputs->GetComponent<ItemActionInput>()),
              static_cast<const engine::Behaviour*>(inputs->GetComponent<ItemDragInput>())})
            s += b->Enabled() ? '1' : '0';
        return s;
    }

    InputManager* manager = nullptr;
    TestCharacterUI* root = nullptr;
    SceneObject* inputs = nullptr;
};

TEST_F(PlayerUIInputTest, TheInterfaceInputsJoinTheirRootAndFollowTheContextsByTheirOwnType) {
    // The four inputs and the pause menu, which is an interface part too.
    EXPECT_EQ(root->behaviours.size(), 5u);
    EXPECT_EQ(inputs->GetComponent<PauseUIInput>()->CharacterUI(), root);
    EXPECT_EQ(States(), "0001") << "the stand-in default context lists none; the drag input is always on";

    InputContext* inventory = engine::Resources::Load<InputContext>("Input/Inventory");
    InputContext* play = engine::Resources::Load<InputContext>("Input/Play");
    InputContext* bases = engine::Resources::Load<InputContext>("Input/Bases");
    manager->PushContext(inventory);
    EXPECT_EQ(States(), "0111");
    manager->PushContext(play);
    // Only the top context counts: Play lists the pause input alone, so the wheel and item action
    // inputs go off although Inventory is still on the stack below.
    EXPECT_EQ(States(), "1001");
    manager->PushContext(bases);
    EXPECT_EQ(States(), "0001") << "a listed base type enables none of them";
    EXPECT_TRUE(log.Contains("'PlayerUIInputBehaviour', which is no registered component type"));

    // Destroyed, they leave the manager and the root.
    engine::Object::DestroyImmediate(inputs);
    // Five parts less the four inputs leaves the pause menu, which sits on another object.
    EXPECT_EQ(root->behaviours.size(), 1u);
    // The stack must still work with the inputs gone: taking Bases off brings Play back to the
    // top.
    manager->PopContext(bases);
    EXPECT_EQ(manager->ActiveContext(), play);
}

TEST_F(PlayerUIInputTest, ThePauseAndWheelInputsHoldTheirScreensFromContent) {
    PauseUIInput* pause = inputs->GetComponent<PauseUIInput>();
    WheelUIInput* wheel = inputs->GetComponent<WheelUIInput>();
    // An assertion and not an expectation, because the next line dereferences the pointer.
    ASSERT_NE(pause->PauseMenu(), nullptr);
    EXPECT_EQ(&pause->PauseMenu()->GetSceneObject(), root->GetSceneObject().ChildAt(0));
    ASSERT_NE(wheel->Wheel(), nullptr);
    EXPECT_EQ(&wheel->Wheel()->GetSceneObject(), root->GetSceneObject().ChildAt(1));
    EXPECT_EQ(inputs->GetComponent<ItemDragInput>()->EnableMode(), InputEnableMode::AlwaysEnabled);
}

TEST_F(PlayerUIInputTest, SwitchingContextsOverAndOverStartsNoWorkOnTheInterfaceInputs) {
    InputContext* inventory = engine::Resources::Load<InputContext>("Input/Inventory");
    // Each round switches the wheel and item action inputs on and off again, with a frame after
    // each change so that anything started by it gets to run.
    for (int i = 0; i < 5; ++i) {
        manager->PushContext(inventory);
        Step();
        manager->PopContext(inventory);
        Step();
    }
    size_t routines = 0;
    for (const engine::Behaviour* b : inputs->GetComponents<engine::Behaviour>()) routines += b->RunningRoutineCount();
    EXPECT_EQ(routines, 0u);
    EXPECT_EQ(States(), "0001");
}
