#include "engine/Widgets/EventSystem.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/Graphic.h"

namespace engine {

CAMPER_DEFINE_FIELDS(EventSystem)
CAMPER_REGISTER_TYPE(EventSystem)

namespace {
// The enabled event systems in the order they were enabled; the first is current.
struct EventSystems {
    std::vector<EventSystem*> enabled;
};

const Camera* CameraOf(const RaycastResult& hit) {
    const Graphic* graphic = hit.graphic.Get();
    Canvas* canvas = graphic ? graphic->GetCanvas() : nullptr;
    return canvas ? canvas->RootCanvas()->EventCamera() : nullptr;
}
}  // namespace

const Camera* PointerEventData::EnterEventCamera() const { return CameraOf(pointerCurrentRaycast); }
const Camera* PointerEventData::PressEventCamera() const { return CameraOf(pointerPressRaycast); }

EventSystem* EventSystem::Current() {
    const EventSystems* systems = FindService<EventSystems>();
    return systems && !systems->enabled.empty() ? systems->enabled.front() : nullptr;
}

void EventSystem::OnEnable() { Service<EventSystems>().enabled.push_back(this); }

void EventSystem::OnDisable() {
    if (EventSystems* systems = FindService<EventSystems>()) std::erase(systems->enabled, this);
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
    BaseEventData& data = eventData ? *eventData : fallback;
    _selecting = true;
    Execute<IDeselectHandler>(_selected.Get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
    _selected = object;
    Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
    _selecting = false;
}

bool EventSystem::IsPointerOverGameObject(int) const { return false; }

void EventSystem::RaycastAll(const PointerEventData&, std::vector<RaycastResult>& results) const { results.clear(); }

void EventSystem::OnUpdate() {}

}  // namespace engine
