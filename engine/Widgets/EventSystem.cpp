/*
 * Keeps the list of enabled event systems and lets only the front one process input, which its
 * input module does each frame. Selection changes go through one guarded method that sends
 * deselect and then select, and the hits of the enabled raycasters are merged into one front-first
 * list. Disabling a system takes it off the list, so the next one becomes current. The setter and
 * the disable path share the selecting flag, because handlers can call back into either.
 */
#include "engine/Widgets/EventSystem.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/Graphic.h"
#include "engine/Widgets/GraphicRaycaster.h"
#include "engine/Widgets/InputModule.h"

namespace engine {

CAMPER_DEFINE_FIELDS(EventSystem)
CAMPER_REGISTER_TYPE(EventSystem)

namespace {
// The enabled event systems in the order they were enabled; the first is current.
struct EventSystems {
    // When the front one is disabled the next takes over, and a system enabled again joins at the
    // back.
    std::vector<EventSystem*> enabled;
};

// Goes from the hit's graphic to its root canvas and that canvas's camera; null when the graphic
// is gone or has no canvas.
const Camera* CameraOf(const RaycastResult& hit) {
    const Graphic* graphic = hit.graphic.Get();
    Canvas* canvas = graphic ? graphic->GetCanvas() : nullptr;
    return canvas ? canvas->RootCanvas()->EventCamera() : nullptr;
}
}  // namespace

const Camera* PointerEventData::EnterEventCamera() const { return CameraOf(pointerCurrentRaycast); }
const Camera* PointerEventData::PressEventCamera() const { return CameraOf(pointerPressRaycast); }

EventSystem::EventSystem() : _input(std::make_unique<InputModule>(*this)) {}
// Defined here because the header only forward-declares InputModule, and the unique_ptr needs the
// complete type to delete it.
EventSystem::~EventSystem() = default;

EventSystem* EventSystem::Current() {
    const EventSystems* systems = FindService<EventSystems>();
    return systems && !systems->enabled.empty() ? systems->enabled.front() : nullptr;
}

void EventSystem::OnEnable() { Service<EventSystems>().enabled.push_back(this); }

void EventSystem::OnDisable() {
    if (EventSystems* systems = FindService<EventSystems>()) std::erase(systems->enabled, this);
    // Nothing stays pressed, hovered or selected by a system that no longer runs.
    _input->ReleaseAll();
    // During a selection change the call would only log a warning and do nothing, so it is
    // skipped.
    if (!_selecting) SetSelectedGameObject(nullptr);
    // Once enabled again, the system may pick its first selected object anew.
    _activated = false;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    BaseEventData data(this);
    SetSelectedGameObject(object, &data);
}

void EventSystem::SetSelectedGameObject(SceneObject* object, BaseEventData* eventData) {
    if (_selecting) {
        Log::Warning("A selection was asked for while the selection was changing; it is ignored.", this);
        return;
    }
    if (_selected.Get() == object) return;
    BaseEventData fallback(this);
    // Both kinds of handler get the same data, so a used mark set on deselect is still there on
    // select.
    BaseEventData& data = eventData ? *eventData : fallback;
    _selecting = true;
    Execute<IDeselectHandler>(_selected.Get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // The deselect handlers above still see the old object as current; the select handlers below
    // see the new one.
    _selected = object;
    Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
    _selecting = false;
}

// Answers from the raycast stored with the pointer; an id without a pointer gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* pointer = _input->Pointer(pointerId);
    return pointer && pointer->pointerCurrentRaycast.IsValid();
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    struct Hit {
        RaycastResult result;
        const Canvas* root;
        // Where the root is among the canvases: of equal sorting orders, the later draws on top.
        size_t rank;
        bool screenSpace;
    };
    std::vector<Hit> hits;
    std::vector<RaycastResult> found;
    // A copy: raycasting brings the canvases up to date, and a layout may enable or disable anything.
    const std::vector<GraphicRaycaster*> raycasters = GraphicRaycaster::AllEnabled();
    const std::vector<Ref<GraphicRaycaster>> handles(raycasters.begin(), raycasters.end());
    for (const Ref<GraphicRaycaster>& raycaster : handles) {
        if (!raycaster) continue;
        found.clear();
        raycaster->Raycast(eventData, found);
        if (found.empty()) continue;
        const Canvas* root = raycaster->GetCanvas()->RootCanvas();
        const std::vector<Canvas*>& roots = Canvas::AllRoots();
        // Looked up after the raycast, which may have changed the canvases. A root not in the list
        // gets the list's size and so counts as drawn last.
        const size_t rank = static_cast<size_t>(std::find(roots.begin(), roots.end(), root) - roots.begin());
        const bool screenSpace = root->RenderMode() == CanvasRenderMode::ScreenSpace;
        for (RaycastResult& r : found) hits.push_back({std::move(r), root, rank, screenSpace});
    }
    // Screen-space canvases draw over the world; then sorting order, then draw order within one batch,
    // then what is nearer, then the canvas drawn later.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.screenSpace != b.screenSpace) return a.screenSpace;
        if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
        if (a.root == b.root && a.result.depth != b.result.depth) return a.result.depth > b.result.depth;
        if (a.result.distance != b.result.distance) return a.result.distance < b.result.distance;
        return a.rank > b.rank;
    });
    results.reserve(hits.size());
    for (Hit& hit : hits) {
        hit.result.index = static_cast<int>(results.size());
        results.push_back(std::move(hit.result));
    }
}

void EventSystem::OnUpdate() {
    if (Current() != this) return;
    if (!Input::EventSystemInputEnabled() || !Input::HasFocus()) {
        _input->ReleaseAll();
        return;
    }
    if (!_activated) {
        _activated = true;
        if (!_selected && _firstSelected) SetSelectedGameObject(_firstSelected.Get());
        // The select handlers just called may have disabled this system.
        if (!IsActiveAndEnabled()) return;
    }
    _input->Process();
}

}  // namespace engine
