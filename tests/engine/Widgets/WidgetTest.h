#pragma once

#include <gtest/gtest.h>

#include "engine/Core/Scene.h"
#include "engine/Rendering/DisplaySettings.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/EventData.h"
#include "engine/Widgets/EventSystem.h"
#include "engine/Widgets/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace widget_tests {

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
};

inline void ExpectRect(const engine::WidgetRect& r, float x, float y, float w, float h, const char* what = "") {
    EXPECT_NEAR(r.x, x, 1e-3) << what;
    EXPECT_NEAR(r.y, y, 1e-3) << what;
    EXPECT_NEAR(r.width, w, 1e-3) << what;
    EXPECT_NEAR(r.height, h, 1e-3) << what;
}

}  // namespace widget_tests
