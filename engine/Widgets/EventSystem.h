#pragma once

#include <memory>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Widgets/EventData.h"
#include "engine/Widgets/EventHandlers.h"

namespace engine {

class InputModule;

// The scene's interface input: reads the pointer, touches, keys and pad from the input layer (while its
// event-system switch is on), raycasts the canvases, keeps the current selection and sends the events
// to the objects' handlers. One is current: the first enabled.
class EventSystem final : public Behaviour {
    CAMPER_FIELDS(EventSystem, Behaviour, _firstSelected, _sendNavigationEvents, _dragThreshold)

public:
    EventSystem();
    ~EventSystem() override;

    static EventSystem* Current();

    SceneObject* CurrentSelectedGameObject() const { return _selected.Get(); }
    SceneObject* FirstSelectedGameObject() const { return _firstSelected.Get(); }
    // Deselects the old object (deselect event), then selects the new one (select event). A call made
    // while a selection change is under way is refused with a warning (`AlreadySelecting`).
    void SetSelectedGameObject(SceneObject* object, BaseEventData* eventData);
    void SetSelectedGameObject(SceneObject* object);
    bool AlreadySelecting() const { return _selecting; }

    bool SendNavigationEvents() const { return _sendNavigationEvents; }
    void SetSendNavigationEvents(bool send) { _sendNavigationEvents = send; }
    // Pixels a press must move before it counts as a drag.
    int PixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(int pixels) { _dragThreshold = pixels; }

    // Whether the pointer (-1: the mouse; a finger id otherwise) is over an interface object.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Every raycaster's hits at the point, front first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    // ---- sending ----
    // Calls `call(handler)` on each enabled component of `target` implementing H; true when one did.
    template <class H, class F>
    static bool Execute(SceneObject* target, F&& call);
    // The object at or above `root` that has a handler of kind H; null when none has.
    template <class H>
    static SceneObject* GetEventHandler(SceneObject* root);
    // Execute on the first object at or above `root` that has H; returns it (null when none).
    template <class H, class F>
    static SceneObject* ExecuteHierarchy(SceneObject* root, F&& call);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    Ref<SceneObject> _firstSelected;
    bool _sendNavigationEvents = true;
    int _dragThreshold = 10;

    Ref<SceneObject> _selected;
    bool _selecting = false;
    // Reads the devices and sends the pointer and navigation events; made with the system.
    std::unique_ptr<InputModule> _input;
    // The first selected object is picked on the first frame this system runs as the current one.
    bool _activated = false;
};

// ---- templates ----

template <class H, class F>
bool EventSystem::Execute(SceneObject* target, F&& call) {
    if (!target || !target->ActiveInHierarchy()) return false;
    bool handled = false;
    // A handler may add or remove components, or deactivate or destroy the object at once: walk by
    // index, re-read the count, and hold a handle to see the object go.
    const Ref<SceneObject> alive(target);
    for (size_t i = 1; i < target->ComponentCount(); ++i) {
        Component* component = target->ComponentAt(i);
        auto* handler = dynamic_cast<H*>(component);
        if (!handler) continue;
        if (auto* behaviour = dynamic_cast<Behaviour*>(component); behaviour && !behaviour->IsActiveAndEnabled())
            continue;
        call(*handler);
        handled = true;
        if (!alive || !target->ActiveInHierarchy()) break;
    }
    return handled;
}

template <class H>
SceneObject* EventSystem::GetEventHandler(SceneObject* root) {
    for (SceneObject* o = root; o; o = o->Parent())
        for (size_t i = 1; i < o->ComponentCount(); ++i) {
            Component* component = o->ComponentAt(i);
            if (!dynamic_cast<H*>(component)) continue;
            if (auto* behaviour = dynamic_cast<Behaviour*>(component); behaviour && !behaviour->IsActiveAndEnabled())
                continue;
            return o;
        }
    return nullptr;
}

template <class H, class F>
SceneObject* EventSystem::ExecuteHierarchy(SceneObject* root, F&& call) {
    SceneObject* target = GetEventHandler<H>(root);
    if (target) Execute<H>(target, call);
    return target;
}

}  // namespace engine
