/*
 * Lets content attach designer calls to interface events. Each handler turns its event into a type
 * and passes it to a single method, which walks the entry list and invokes the callbacks that
 * match. The event data goes no further than the handler, so the calls neither see it nor mark the
 * event as used. The serializer at the end defines how the entry list is read, written and copied.
 */
#pragma once

#include <vector>

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Widgets/EventHandlers.h"

namespace engine {

// The numbers are what content uses.
enum class EventTriggerType {
    // Renumbering would make entries in existing content fire on other events.
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

// One designer entry: which event, and what it calls.
struct EventTriggerEntry {
    // Serves entries made in code; one read from content needs an explicit id.
    EventTriggerType eventID = EventTriggerType::PointerClick;
    DesignerEvent callback;
};

// Hears every interface event on its object and raises the designer's entries of that kind, in the
// order they are listed. In content:
//
//     {"$type": "EventTrigger", "_triggers": [{"eventID": 4, "callback": [
//         {"target": "Lid", "component": "Door", "action": "Open"}]}]}
//
// An entry that names no known event is left out, with one line naming the file.
class EventTrigger final : public FrameFreeBehaviour,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IInitializePotentialDragHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IDropHandler,
                           public IScrollHandler,
                           public IUpdateSelectedHandler,
                           public ISelectHandler,
                           public IDeselectHandler,
                           public IMoveHandler,
                           public ISubmitHandler,
                           public ICancelHandler {
    CAMPER_FIELDS(EventTrigger, FrameFreeBehaviour, _triggers)

public:
    // An entry that a callback adds at the end during a raise is still reached in the same pass.
    std::vector<EventTriggerEntry>& Triggers() { return _triggers; }
    const std::vector<EventTriggerEntry>& Triggers() const { return _triggers; }

    // An enabled trigger counts as a handler of this kind even with no entry for it, so a search
    // up the hierarchy stops at its object and the event does not go on to a parent. The same
    // holds for the handlers below.
    void OnPointerEnter(PointerEventData&) override { Raise(EventTriggerType::PointerEnter); }
    void OnPointerExit(PointerEventData&) override { Raise(EventTriggerType::PointerExit); }
    void OnPointerDown(PointerEventData&) override { Raise(EventTriggerType::PointerDown); }
    void OnPointerUp(PointerEventData&) override { Raise(EventTriggerType::PointerUp); }
    void OnPointerClick(PointerEventData&) override { Raise(EventTriggerType::PointerClick); }
    // Comes on press, before the drag threshold is passed, so it is raised even when no drag
    // follows.
    void OnInitializePotentialDrag(PointerEventData&) override { Raise(EventTriggerType::InitializePotentialDrag); }
    void OnBeginDrag(PointerEventData&) override { Raise(EventTriggerType::BeginDrag); }
    void OnDrag(PointerEventData&) override { Raise(EventTriggerType::Drag); }
    void OnEndDrag(PointerEventData&) override { Raise(EventTriggerType::EndDrag); }
    void OnDrop(PointerEventData&) override { Raise(EventTriggerType::Drop); }
    void OnScroll(PointerEventData&) override { Raise(EventTriggerType::Scroll); }
    // Comes every frame while the object is selected, so its entries run that often.
    void OnUpdateSelected(BaseEventData&) override { Raise(EventTriggerType::UpdateSelected); }
    void OnSelect(BaseEventData&) override { Raise(EventTriggerType::Select); }
    void OnDeselect(BaseEventData&) override { Raise(EventTriggerType::Deselect); }
    void OnMove(AxisEventData&) override { Raise(EventTriggerType::Move); }
    void OnSubmit(BaseEventData&) override { Raise(EventTriggerType::Submit); }
    void OnCancel(BaseEventData&) override { Raise(EventTriggerType::Cancel); }

private:
    void Raise(EventTriggerType type);

    std::vector<EventTriggerEntry> _triggers;
};

template <>
struct Serializer<std::vector<EventTriggerEntry>> {
    // Throws std::invalid_argument when the JSON is not a list, leaving the entries alone; a bad
    // entry is reported and skipped, and the rest keep their order.
    static void Read(const nlohmann::json& j, std::vector<EventTriggerEntry>& entries, ReadContext& c);
    static nlohmann::json Write(const std::vector<EventTriggerEntry>& entries, WriteContext& c);
    static void Copy(std::vector<EventTriggerEntry>& to, const std::vector<EventTriggerEntry>& from, CopyContext& c);
};

}  // namespace engine
