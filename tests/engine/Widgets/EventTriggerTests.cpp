/*
 * Loads an event trigger from a JSON template, sends events straight to the object made from it
 * and checks which designer actions run. Entries name an event kind by number and a list of calls;
 * the calls here append their argument to a log component on the same object, so the log shows
 * both which entries fired and in what order. Entries that cannot be read are reported and dropped
 * while loading, and the rest are expected back when the object is written out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/Template.h"
#include "engine/Content/TreeBuilder.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Behaviour.h"
#include "engine/Widgets/EventSystem.h"
#include "engine/Widgets/EventTrigger.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

namespace {

// Stands at the receiving end of the triggers. It has to be a registered type with a named action,
// because the template refers to both by their names.
struct TriggerLog : Behaviour {
    CAMPER_FIELDS(TriggerLog, Behaviour, notes)
public:
    std::vector<std::string> notes;
};

}  // namespace

// The action takes the entry's argument as a string and appends it, so repeated calls pile up in
// the order they were made.
CAMPER_DEFINE_FIELDS(TriggerLog)
CAMPER_REGISTER_TYPE(TriggerLog)
CAMPER_DESIGNER_ACTION(TriggerLog, "Note", [](TriggerLog& l, std::string note) { l.notes.push_back(note); })

namespace {

using EventTriggerTest = ContentFolderTest;

// Calls the handlers of kind H on the target directly, with no input, canvas or pointer involved.
// H has to be named by the caller, as it cannot be deduced; D and F follow from the arguments.
template <class H, class D, class F>
void Send(SceneObject& target, D& data, F call) {
    EventSystem::Execute<H>(&target, [&](H& h) { call(h, data); });
}

}  // namespace

TEST_F(EventTriggerTest, EntriesFireByKindInTheirOrderAndBrokenOnesAreLeftOut) {
    // Seven entries, three of them unusable: 99 is out of range, one has no eventID and one is a
    // plain string. That gives three errors and leaves four entries: click, enter, click and
    // cancel.
    content.Resource("Ui/Hotspot", R"({"$type": "Template", "root": {"name": "Hotspot",
        "components": [{"$type": "TriggerLog"}, {"$type": "EventTrigger", "_triggers": [
            {"eventID": 4, "callback": [{"target": "", "component": "TriggerLog", "action": "Note", "argument": "click 1"}]},
            {"eventID": 0, "callback": [{"target": "", "component": "TriggerLog", "action": "Note", "argument": "enter"}]},
            {"eventID": 99, "callback": []},
            {"callback": []},
            "click",
            {"eventID": 4, "callback": [{"target": "", "component": "TriggerLog", "action": "Note", "argument": "click 2"}]},
            {"eventID": 16}]}]}})");
    const Template* hotspot = Resources::Load<Template>("Ui/Hotspot");
    ASSERT_NE(hotspot, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("Hotspot.json: an event trigger entry needs an \"eventID\" from 0 to 16; it is left out"));

    SceneObject* made = Instantiate(*hotspot);
    ASSERT_NE(made, nullptr);
    auto* trigger = made->GetComponent<EventTrigger>();
    ASSERT_EQ(trigger->Triggers().size(), 4u);
    // A reference to the live list, so later checks see new notes without fetching it again.
    const std::vector<std::string>& notes = made->GetComponent<TriggerLog>()->notes;

    PointerEventData pointer(nullptr);
    BaseEventData base(nullptr);
    // Both click entries answer one event, in the order they are listed, although the enter entry
    // stands between them.
    Send<IPointerClickHandler>(*made, pointer, [](auto& h, auto& d) { h.OnPointerClick(d); });
    EXPECT_EQ(notes, (std::vector<std::string>{"click 1", "click 2"}));
    Send<IPointerEnterHandler>(*made, pointer, [](auto& h, auto& d) { h.OnPointerEnter(d); });
    // Kinds nobody listed raise nothing; the cancel entry has no calls.
    Send<IPointerExitHandler>(*made, pointer, [](auto& h, auto& d) { h.OnPointerExit(d); });
    Send<ICancelHandler>(*made, base, [](auto& h, auto& d) { h.OnCancel(d); });
    EXPECT_EQ(notes, (std::vector<std::string>{"click 1", "click 2", "enter"}));

    // Written back as read, less what was left out.
    const nlohmann::json written = TreeBuilder::Write(*made)["components"][1]["_triggers"];
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[1]["eventID"], 0);
    EXPECT_EQ(written[1]["callback"][0]["argument"], "enter");
    // The cancel entry was the seventh read and is now at index 3, as the three dropped ones leave
    // no gaps.
    EXPECT_EQ(written[3]["eventID"], 16);

    // A disabled trigger hears nothing.
    trigger->SetEnabled(false);
    Send<IPointerClickHandler>(*made, pointer, [](auto& h, auto& d) { h.OnPointerClick(d); });
    // Still the three notes from before, so the click added nothing.
    EXPECT_EQ(notes.size(), 3u);
}
