#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Content/DesignerEvent.h"
#include "engine/Core/FieldContexts.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Scene.h"
#include "engine/Rendering/DisplaySettings.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/EventData.h"
#include "engine/Widgets/EventSystem.h"
#include "engine/Widgets/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace widget_tests {

// What a designer's calls reach: "Call" counts, "Take" keeps the number it was given (registered in
// SelectableTests.cpp).
class DesignerProbe final : public engine::Behaviour {
public:
    int calls = 0;
    std::vector<float> values;

    // Adds both calls to `event`.
    void Listen(engine::DesignerEvent& event) {
        event.AddCall({&GetSceneObject(), "DesignerProbe", "Call", {}});
        event.AddCall({&GetSceneObject(), "DesignerProbe", "Take", {}});
    }
};

// A 1280 x 720 screen-space canvas at scale 1 (screen pixels are canvas units, the canvas's centre at
// (640, 360)) and an event system, in a fresh scene.
class WidgetTest : public testing_support::EngineTest {
protected:
    WidgetTest() : scene(runtime->CreateScene("Ui")) {
        engine::DisplaySettings::SetResolution(1280, 720, engine::FullScreenMode::Windowed);
        canvas = engine::SceneObject::Create("Canvas", scene)->AddComponent<engine::Canvas>();
        events = engine::SceneObject::Create("EventSystem", scene)->AddComponent<engine::EventSystem>();
        engine::Canvas::ForceUpdateCanvases();
    }

    // An element with a rectangle of `size` whose centre is `position` from its parent's centre.
    engine::RectTransform& Element(const char* name, engine::RectTransform* parent = nullptr,
                                   engine::Vector2 size = {100, 100}, engine::Vector2 position = {0, 0}) {
        engine::Transform* under = parent ? &parent->GetTransform() : &canvas->GetTransform();
        auto* rect = engine::SceneObject::Create(name, under)->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return *rect;
    }
    template <class T>
    T& Add(engine::RectTransform& rect) {
        return *rect.GetSceneObject().AddComponent<T>();
    }
    template <class T>
    static engine::RectTransform& RectOf(T& component) {
        return *component.GetSceneObject().template GetComponent<engine::RectTransform>();
    }
    // A component made from designer fields as content holds them, woken once they are read.
    template <class T>
    T& FromContent(const nlohmann::json& fields) {
        engine::RectTransform& rect = Element("FromContent");
        rect.GetSceneObject().SetActive(false);
        T& component = Add<T>(rect);
        engine::ReadContext context;
        context.file = "Test.json";
        component.ReadFields(fields, context);
        rect.GetSceneObject().SetActive(true);
        return component;
    }
    DesignerProbe& Probe() {
        if (!_probe) _probe = engine::SceneObject::Create("Probe", scene)->AddComponent<DesignerProbe>();
        return *_probe;
    }
    // The events as the event system sends them, to every handler on the component's object.
    template <class H, class D, class F>
    static void Send(engine::Component& target, D& data, F call) {
        engine::EventSystem::Execute<H>(&target.GetSceneObject(), [&](H& handler) { (handler.*call)(data); });
    }
    static void Enter(engine::Component& c, engine::PointerEventData& d) {
        Send<engine::IPointerEnterHandler>(c, d, &engine::IPointerEnterHandler::OnPointerEnter);
    }
    static void Exit(engine::Component& c, engine::PointerEventData& d) {
        Send<engine::IPointerExitHandler>(c, d, &engine::IPointerExitHandler::OnPointerExit);
    }
    static void Down(engine::Component& c, engine::PointerEventData& d) {
        Send<engine::IPointerDownHandler>(c, d, &engine::IPointerDownHandler::OnPointerDown);
    }
    static void Up(engine::Component& c, engine::PointerEventData& d) {
        Send<engine::IPointerUpHandler>(c, d, &engine::IPointerUpHandler::OnPointerUp);
    }
    static void Click(engine::Component& c, engine::PointerEventData& d) {
        Send<engine::IPointerClickHandler>(c, d, &engine::IPointerClickHandler::OnPointerClick);
    }
    // Enter, down, up and click at the component's centre.
    void ClickOn(engine::Component& c) {
        engine::PointerEventData d = Pointer(ScreenCenter(RectOf(c)));
        Enter(c, d);
        Down(c, d);
        Up(c, d);
        Click(c, d);
    }
    void Submit(engine::Component& c) {
        engine::BaseEventData d(events);
        Send<engine::ISubmitHandler>(c, d, &engine::ISubmitHandler::OnSubmit);
    }
    void Cancel(engine::Component& c) {
        engine::BaseEventData d(events);
        Send<engine::ICancelHandler>(c, d, &engine::ICancelHandler::OnCancel);
    }
    void Move(engine::Component& c, engine::MoveDirection direction) {
        engine::AxisEventData d(events);
        d.moveDir = direction;
        Send<engine::IMoveHandler>(c, d, &engine::IMoveHandler::OnMove);
    }

    // A primary-button pointer at a screen point, as the event system would hand it over.
    engine::PointerEventData Pointer(engine::Vector2 screen, engine::PointerButton button = engine::PointerButton::Left) {
        engine::PointerEventData data(events);
        data.position = screen;
        data.pressPosition = screen;
        data.button = button;
        return data;
    }
    // Where an element's centre is on the screen.
    static engine::Vector2 ScreenCenter(const engine::RectTransform& rect) {
        return engine::Vector2(rect.GetTransform().TransformPoint(engine::Vector3(rect.Rect().Center(), 0.0f)));
    }
    // The child's rectangle from its parent's top-left corner, y down: x, y of its top-left, width, height.
    static engine::WidgetRect FromTopLeft(const engine::RectTransform& child) {
        const engine::WidgetRect parent = child.ParentRect()->Rect();
        const engine::WidgetRect r = child.Rect();
        const engine::Vector2 local(child.GetTransform().LocalPosition());
        return {local.x + r.x - parent.x, (parent.y + parent.height) - (local.y + r.y + r.height), r.width, r.height};
    }

    engine::Scene& scene;
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* events = nullptr;

private:
    DesignerProbe* _probe = nullptr;
};

inline void ExpectRect(const engine::WidgetRect& r, float x, float y, float w, float h, const char* what = "") {
    EXPECT_NEAR(r.x, x, 1e-3) << what;
    EXPECT_NEAR(r.y, y, 1e-3) << what;
    EXPECT_NEAR(r.width, w, 1e-3) << what;
    EXPECT_NEAR(r.height, h, 1e-3) << what;
}

}  // namespace widget_tests
