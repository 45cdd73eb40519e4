#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/Core/Scene.h"
#include "engine/Input/Input.h"
#include "engine/Input/InputScript.h"
#include "engine/Input/TouchControls.h"
#include "engine/Rendering/DisplaySettings.h"
#include "engine/Widgets/ButtonSpriteAnimator.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/EventSystem.h"
#include "engine/Widgets/GraphicRaycaster.h"
#include "engine/Widgets/OnScreenButton.h"
#include "engine/Widgets/OnScreenLookZone.h"
#include "engine/Widgets/OnScreenStick.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/UiImage.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ReadFields.h"

using namespace engine;

namespace {

// A 1280 x 720 screen-space canvas (one unit a pixel) with a 200 x 200 stick centred at (200, 200), a
// look zone over the right half and two 100 x 100 buttons on it holding "C", centred at (1000, 200)
// and (1150, 200). Fingers are pointers of their own; the mouse stays out unless a test moves it.
class OnScreenControlsTest : public testing_support::EngineTest {
protected:
    OnScreenControlsTest() : scene(runtime->CreateScene("Ui")) {
        DisplaySettings::SetResolution(1280, 720, FullScreenMode::Windowed);
        Input::SetMousePresent(false);
        SceneObject::Create("EventSystem", scene)->AddComponent<EventSystem>();
        SceneObject* canvasObject = SceneObject::Create("Canvas", scene);
        canvas = &canvasObject->GetTransform();
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();
        zone = Element("Zone", {320, 0}, {640, 720})->AddComponent<OnScreenLookZone>();
        SceneObject* stickObject = Element("Stick", {-440, -160}, {200, 200});
        knob = SceneObject::Create("Knob", &stickObject->GetTransform())->AddComponent<RectTransform>();
        stick = stickObject->AddComponent<OnScreenStick>();
        testing_support::ReadFieldsIn(
            *stick, {{"_radius", 80}, {"_knob", {{"object", "Stick/Knob"}, {"component", "RectTransform"}}}},
            *canvasObject);
        crouch = Button("Crouch", {360, -160});
        camera = Button("Camera", {510, -160});
    }

    SceneObject* Element(const char* name, Vector2 position, Vector2 size) {
        SceneObject* o = SceneObject::Create(name, canvas);
        auto* image = o->AddComponent<UiImage>();
        image->GetRectTransform().SetSizeDelta(size);
        image->GetRectTransform().SetAnchoredPosition(position);
        return o;
    }
    OnScreenButton* Button(const char* name, Vector2 position) {
        auto* button = Element(name, position, {100, 100})->AddComponent<OnScreenButton>();
        button->SetKeyName("C");
        return button;
    }

    // A finger's phase, then the frame the event system hears it in, then the frame the controls' keys and
    // axes reach the game in.
    void Finger(int id, TouchPhase phase, Vector2 at) {
        Input::InjectTouch(id, phase, at);
        Step(2);
    }
    static Vector2 Move() { return {Input::GetAxis(Input::HORIZONTAL), Input::GetAxis(Input::VERTICAL)}; }
    static Vector2 Look() { return {Input::GetAxis(Input::MOUSE_X), Input::GetAxis(Input::MOUSE_Y)}; }

    static constexpr Vector2 STICK{200, 200};
    static constexpr Vector2 CROUCH{1000, 200};
    static constexpr Vector2 CAMERA{1150, 200};
    static constexpr Vector2 ZONE{800, 500};

    Scene& scene;
    Transform* canvas = nullptr;
    OnScreenLookZone* zone = nullptr;
    OnScreenStick* stick = nullptr;
    RectTransform* knob = nullptr;
    OnScreenButton* crouch = nullptr;
    OnScreenButton* camera = nullptr;
};

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

}  // namespace

TEST_F(OnScreenControlsTest, TheStickHoldsTheOffsetFromWhereTheFingerLandedOverItsRadius) {
    // Landing off the stick's centre: the offset counts from the landing point.
    const Vector2 landed = STICK + Vector2(30, -20);
    Finger(0, TouchPhase::Began, landed);
    EXPECT_TRUE(stick->Held());
    ExpectNear(Move(), {0, 0}, "landed");
    const struct {
        Vector2 offset;
        Vector2 value;
    } cases[] = {
        {{40, 0}, {0.5f, 0}},
        {{0, -80}, {0, -1}},
        // Beyond the radius, off the stick even: on the unit circle.
        {{0, 400}, {0, 1}},
        {{80, 80}, {0.70711f, 0.70711f}},
    };
    for (const auto& c : cases) {
        Finger(0, TouchPhase::Moved, landed + c.offset);
        ExpectNear(Move(), c.value,
                   "offset " + std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
    }
    // The knob shows it, in the stick's units.
    ExpectNear(knob->AnchoredPosition(), {56.5685f, 56.5685f}, "knob");

    // A second finger on the stick is not a second stick.
    Finger(1, TouchPhase::Began, STICK);
    Finger(1, TouchPhase::Moved, STICK + Vector2(-80, 0));
    ExpectNear(Move(), {0.70711f, 0.70711f}, "second finger");
    Finger(1, TouchPhase::Ended, STICK);

    Finger(0, TouchPhase::Ended, landed);
    EXPECT_FALSE(stick->Held());
    ExpectNear(Move(), {0, 0}, "lifted");
}

TEST_F(OnScreenControlsTest, AStickRadiusThatIsNoPositiveNumberFallsBackToTheDefault) {
    for (const double radius : {0.0, -40.0, 1e39}) {
        testing_support::ReadFieldsIn(*stick, {{"_radius", radius}}, *stick->GetSceneObject().Parent());
        EXPECT_EQ(stick->Radius(), OnScreenStick::DEFAULT_RADIUS) << radius;
    }
    Finger(0, TouchPhase::Began, STICK);
    Finger(0, TouchPhase::Moved, STICK + Vector2(40, 0));
    ExpectNear(Move(), {0.5f, 0}, "default radius");
}

TEST_F(OnScreenControlsTest, TheLookZoneTurnsTheViewOnlyInFramesTheFingerMoves) {
    // As a drag on the window's look area: pointer motion, which reads as a look speed.
    const float perPixel = Input::POINTER_AXIS_SCALE;
    Finger(0, TouchPhase::Began, ZONE);
    ExpectNear(Look(), {0, 0}, "landed");
    Input::InjectTouch(0, TouchPhase::Moved, ZONE + Vector2(8, -4));
    Step(2);
    ExpectNear(Look(), Vector2(8, -4) * perPixel, "moving");
    Step();
    ExpectNear(Look(), {0, 0}, "held still");
    // A second finger on the zone does not add its motion.
    Finger(1, TouchPhase::Began, ZONE + Vector2(100, 0));
    Finger(1, TouchPhase::Moved, ZONE + Vector2(150, 0));
    ExpectNear(Look(), {0, 0}, "second finger");
    Finger(0, TouchPhase::Ended, ZONE + Vector2(8, -4));
    EXPECT_FALSE(zone->Held());
    Finger(1, TouchPhase::Ended, ZONE + Vector2(150, 0));

    // The mouse's own motion already turns the view: dragging it on the zone does not count it twice.
    Input::SetMousePresent(true);
    Input::InjectPointerPosition(ZONE);
    Step();
    Input::InjectMouseButton(MouseButton::Left, true);
    Step();
    Input::InjectPointerPosition(ZONE + Vector2(10, 0));
    Input::InjectPointerDelta({10, 0});
    Step();
    ExpectNear(Look(), Vector2(10, 0) * perPixel, "mouse");
    Step();
    ExpectNear(Look(), {0, 0}, "mouse held still");
}

TEST_F(OnScreenControlsTest, AButtonHoldsItsKeyUntilTheLastFingerOnItOrOnAnotherOfTheKeyLifts) {
    auto* look = crouch->GetSceneObject().AddComponent<ButtonSpriteAnimator>();
    Finger(0, TouchPhase::Began, CROUCH);
    EXPECT_TRUE(Input::GetKey(Key::C));
    EXPECT_TRUE(look->Pressed());
    Finger(1, TouchPhase::Began, CROUCH + Vector2(20, 20));
    // Sliding off does not let go; the first finger lifting leaves the second holding.
    Finger(0, TouchPhase::Moved, CROUCH + Vector2(0, 300));
    Finger(0, TouchPhase::Ended, CROUCH + Vector2(0, 300));
    EXPECT_TRUE(Input::GetKey(Key::C));
    EXPECT_TRUE(crouch->Held());
    // Another button of the same key: the key is up only when both let go.
    Finger(2, TouchPhase::Began, CAMERA);
    Finger(1, TouchPhase::Ended, CROUCH);
    EXPECT_FALSE(crouch->Held());
    EXPECT_FALSE(look->Pressed());
    EXPECT_TRUE(Input::GetKey(Key::C));
    Finger(2, TouchPhase::Ended, CAMERA);
    EXPECT_FALSE(Input::GetKey(Key::C));
    EXPECT_TRUE(Input::GetKeyUp(Key::C));

    // The keyboard's hold is its own: the button letting go leaves it.
    Input::InjectKey(Key::C, true);
    Finger(0, TouchPhase::Began, CROUCH);
    Finger(0, TouchPhase::Ended, CROUCH);
    EXPECT_TRUE(Input::GetKey(Key::C));
    Input::InjectKey(Key::C, false);

    // So is a script's, played through the touch layer: neither letting go ends the other's hold.
    TouchControls::SetKey("C", true);
    Finger(0, TouchPhase::Began, CROUCH);
    Finger(0, TouchPhase::Ended, CROUCH);
    EXPECT_TRUE(Input::GetKey(Key::C));
    Finger(0, TouchPhase::Began, CROUCH);
    TouchControls::SetKey("C", false);
    Step();
    EXPECT_TRUE(Input::GetKey(Key::C));
    EXPECT_FALSE(Input::GetKeyDown(Key::C));
    Finger(0, TouchPhase::Ended, CROUCH);
    EXPECT_FALSE(Input::GetKey(Key::C));
}

TEST_F(OnScreenControlsTest, AControlGoingMidPressLetsGoOfWhatItHolds) {
    using Go = void (*)(Behaviour&);
    const std::pair<const char*, Go> cases[] = {
        {"deactivated", [](Behaviour& c) { c.GetSceneObject().SetActive(false); }},
        {"disabled", [](Behaviour& c) { c.SetEnabled(false); }},
        {"destroyed", [](Behaviour& c) { Object::Destroy(&c.GetSceneObject()); }},
    };
    for (const auto& [how, go] : cases) {
        SCOPED_TRACE(how);
        const Ref<SceneObject> objects[] = {&stick->GetSceneObject(), &crouch->GetSceneObject()};
        Finger(0, TouchPhase::Began, STICK);
        Finger(0, TouchPhase::Moved, STICK + Vector2(0, 80));
        Finger(1, TouchPhase::Began, CROUCH);
        ASSERT_EQ(Move(), Vector2(0, 1));
        ASSERT_TRUE(Input::GetKey(Key::C));
        go(*stick);
        go(*crouch);
        Step(2);
        EXPECT_EQ(Move(), Vector2(0, 0));
        EXPECT_FALSE(Input::GetKey(Key::C));
        // The fingers lifting later changes nothing.
        Finger(0, TouchPhase::Ended, STICK);
        Finger(1, TouchPhase::Ended, CROUCH);
        EXPECT_EQ(Move(), Vector2(0, 0));
        // Fresh ones in their place for the next case.
        for (const Ref<SceneObject>& o : objects)
            if (o) Object::DestroyImmediate(o.Get());
        stick = Element("Stick", {-440, -160}, {200, 200})->AddComponent<OnScreenStick>();
        crouch = Button("Crouch", {360, -160});
    }
}

TEST_F(OnScreenControlsTest, AnInputScriptPressesTheControlsWithItsPointerAndKeepsItsOwnKeys) {
    std::string error;
    const std::optional<InputScript> script = InputScript::Parse(
        "1 Pointer=200,200 Mouse0 : on the stick\n"
        "3 Pointer=240,200 Mouse0 : right\n"
        "2 Pointer=1000,200 : crouch button\n"
        "2 Pointer=1000,200 Mouse0 : press it\n"
        "2 Pointer=1000,200 Mouse0 : and on\n"
        "2 Pointer=1000,200 Mouse0 C : the script's C too\n"
        "2 C : the button let go\n",
        error);
    ASSERT_TRUE(script) << error;
    InputScriptPlayer player(*script);
    std::vector<std::string> frames;
    for (int i = 0; i < 14; ++i) {
        player.NextFrame(FRAME);
        Step();
        frames.push_back(
            fmt::format("{:g}{}", Input::GetAxis(Input::HORIZONTAL), Input::GetKey(Key::C) ? " C" : ""));
    }
    // A frame after the event system heard the pointer; a key held on over a step's edge is not let go.
    EXPECT_EQ(frames, (std::vector<std::string>{"0", "0", "0.5", "0.5", "0", "0", "0", "0 C", "0 C", "0 C",
                                                "0 C", "0 C", "0 C", "0 C"}));
}
