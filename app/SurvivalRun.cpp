/*
 * Plays a scripted survival act with nobody at the controls: it sets input through TouchControls,
 * calls item actions and stations directly, lets frames pass and writes each outcome to the
 * report. PlaySurvival finds the player and three stations, then runs the steps of a
 * SurvivalDriver in a fixed order. The steps build on one another: the hatchet that Craft makes is
 * the one WearDown, Repair and the final equip search for. From the storage box on, `played`
 * carries success along, so a failed step skips those that depend on it while the closing reports
 * still run.
 */
#include "app/SurvivalRun.h"

#include <functional>
#include <string>

#include <fmt/format.h>

#include "app/HeadlessAct.h"
#include "app/PlayerReport.h"
#include "character/Character/Player.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchControls.h"
#include "engine/Widgets/Text.h"
#include "engine/Widgets/UiImage.h"
#include "survival/Crafting/ICraftingManagerCC.h"
#include "survival/CustomActions/CustomActionManagerUI.h"
#include "survival/Interaction/IInteractable.h"
#include "survival/Inventory/CraftingData.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemUtility.h"
#include "survival/ItemActions/AutoMoveAction.h"
#include "survival/ItemActions/ConsumeAction.h"
#include "survival/ItemActions/EquipAction.h"
#include "survival/Vitals/IEnergyManagerCC.h"
#include "survival/Vitals/IHungerManagerCC.h"
#include "survival/Vitals/IThirstManagerCC.h"
#include "survival/Workstations/CraftStation.h"
#include "survival/Workstations/IInventoryInspectManagerCC.h"
#include "survival/Workstations/RepairStation.h"
#include "survival/Workstations/StorageStation.h"

using engine::TouchControls;

namespace {

constexpr const char* ACT = "survival";
// Ids from the item definitions. FindSlot compares them with the ids of the items held, so they
// must agree with the game's item data.
constexpr int32_t BEANS = 1, WATER = 2, HATCHET = 5;
// A property id, looked up within one item, so it does not clash with BEANS, which has the same
// number but names an item.
constexpr int32_t DURABILITY = 1;
// Walk cuts this to whole seconds and reports once for each: 6.0 gives six reports, and 6.5 would
// still give six.
constexpr float WALK_SECONDS = 6.0f;
// Wider than the walk's own circle, so the player stays on the camp's ground.
constexpr float WALK_TURN = 0.25f;
// The hunger and thirst of a long day on the road, so eating and drinking show.
constexpr float HUNGRY = 40.0f, THIRSTY = 35.0f;
// As worn as a day of chopping leaves it.
constexpr float WORN = 30.0f;
// Longer than the inspection's toggle threshold, so the next station opens.
constexpr float BETWEEN_STATIONS = 0.5f;
// Caps each wait for an action, a craft or a repair, so that one which never ends cannot hang the
// run. It has to stay above the longest of their durations, or the wait would give up midway.
constexpr float LONGEST_WAIT = 20.0f;

// Without a definition the id stands in for the name, as in "item 5", so a report line can still
// be written.
std::string ItemName(int32_t id) {
    const ItemDefinition* definition = DataDefinition<ItemDefinition>::GetWithId(id);
    return definition ? definition->Name() : fmt::format("item {}", id);
}

// Two entries come out as "2 x Stick, 1 x Rope"; the comma is put in only once the text has
// something in it. An empty list reads "nothing".
std::string Requirements(const std::vector<CraftRequirement>& list) {
    std::string text;
    for (const CraftRequirement& entry : list)
        text += fmt::format("{}{} x {}", text.empty() ? "" : ", ", entry.Amount, ItemName(entry.Item.Id()));
    return text.empty() ? "nothing" : text;
}

// Plays the act: everything it needs found up front, then one step after another.
class SurvivalDriver {
public:
    // Dereferences the inventory at once, so the caller must have checked it for null. The
    // components may still be null here; Ready() tells.
    SurvivalDriver(engine::Runtime& runtime, SampleReport& report, Player& player)
        : _runtime(runtime),
          _report(report),
          _player(player),
          _inventory(*player.Inventory()),
          _hunger(player.GetCC<IHungerManagerCC>()),
          _thirst(player.GetCC<IThirstManagerCC>()),
          _energy(player.GetCC<IEnergyManagerCC>()),
          _inspection(player.GetCC<IInventoryInspectManagerCC>()),
          _crafting(player.GetCC<ICraftingManagerCC>()) {}

    // Ask this before calling the other methods: they use these five pointers without checking
    // them again.
    bool Ready() const { return _hunger && _thirst && _energy && _inspection && _crafting; }

    // A player without a health manager is reported with health 0.00; the other three figures come
    // from components that Ready() has checked.
    void ReportVitals(const char* when) {
        const IHealthManager* health = _player.HealthManager();
        _report.Line("{}: {}: health {:.2f}, hunger {:.2f}, thirst {:.2f}, energy {:.2f}", ACT, when,
                     health ? health->Health() : 0.0f, _hunger->Hunger(), _thirst->Thirst(),
                     _energy->Energy());
    }

    // Holds forward and a steady turn together, which makes the path a curve, and samples the
    // vitals after each second. The axes are set once and stay held until ReleaseAll. The half
    // second after that lets any remaining movement finish before the end position is read.
    void Walk() {
        const engine::Vector3 start = _player.GetTransform().Position();
        ReportVitals("before the walk");
        TouchControls::SetAxis(engine::Input::VERTICAL, 1.0f);
        TouchControls::SetAxis(engine::Input::MOUSE_X, WALK_TURN);
        for (int second = 1; second <= static_cast<int>(WALK_SECONDS); ++second) {
            Run(1.0f);
            ReportVitals(fmt::format("walking, {} s", second).c_str());
        }
        TouchControls::ReleaseAll();
        Run(0.5f);
        const engine::Vector3 end = _player.GetTransform().Position();
        _report.Line("{}: the player walked from ({:.1f}, {:.1f}) to ({:.1f}, {:.1f})", ACT, start.x, start.z,
                     end.x, end.z);
    }

    // Sets the values rather than subtracting from them, so the meals start from 40 and 35 however
    // much the walk used up.
    void GetHungry() {
        _hunger->SetHunger(HUNGRY);
        _thirst->SetThirst(THIRSTY);
        ReportVitals("after a long day on the road");
    }

    // What the item screen's button does: the first action of that kind the item offers.
    template <class Action>
    bool UseItem(int32_t id) {
        ItemSlot* slot = FindSlot(id);
        Action* action = slot ? slot->Item()->Definition()->template GetActionOfType<Action>() : nullptr;
        if (!action) {
            _report.Line("{}: the inventory holds no {} that offers that", ACT, ItemName(id));
            return false;
        }
        // Asked before Perform, while the slot is known to hold the item: consuming it may leave
        // the slot empty. The report line takes the name from the id for the same reason.
        const float duration = action->GetDuration(*slot, _player);
        engine::RoutineHandle routine = action->Perform(*slot, _player, 1.0f);
        // An empty handle is taken as a refusal, so nothing is waited for.
        if (!routine) {
            _report.Line("{}: {} cannot {} now", ACT, ItemName(id), action->DisplayName());
            return false;
        }
        _report.Line("{}: {} {} ({:.2f} s)", ACT, action->DisplayVerb(), ItemName(id), duration);
        // The handle is captured by reference, which holds because RunWhile returns before
        // `routine` goes out of scope. The wait may also end at LONGEST_WAIT, so the true below
        // says that the action was started.
        RunWhile([&routine] { return routine.IsRunning(); });
        return true;
    }

    // What the use key does on the station's interactable.
    bool Open(Workstation& station) {
        Run(BETWEEN_STATIONS);
        auto* interactable = station.GetComponent<IInteractable>();
        if (interactable) interactable->OnInteract(_player);
        Run(HEADLESS_FRAME_TIME);
        // Success is read from the inspection manager a frame later, not from the interactable,
        // which may be absent. Comparing the station as well matters when another one is still
        // open: inspecting the box does not count as having opened the craft bench.
        const bool open = _inspection->IsInspecting() && _inspection->Workstation() == &station;
        _report.Line("{}: {} '{}'", ACT, open ? "opened" : "could not open", station.Name());
        return open;
    }

    // Escape, as the player would press it.
    void Close() {
        // Copied before the key press, since the inspection may no longer name a station once it
        // has closed. With no station open the name is empty.
        const std::string name = _inspection->Workstation() ? _inspection->Workstation()->Name() : "";
        // One frame with the key down lets the game see the press; another after the release lets
        // it see the key up, so the next Close counts as a new press.
        TouchControls::SetKey("Escape", true);
        Run(HEADLESS_FRAME_TIME);
        TouchControls::ReleaseAll();
        Run(HEADLESS_FRAME_TIME);
        _report.Line("{}: Escape {} '{}'", ACT, _inspection->IsInspecting() ? "did not close" : "closed",
                     name);
    }

    void TakeEverything(StorageStation& box) {
        // The box must have at least one container; the first is the one emptied.
        IItemContainer& container = *box.GetContainers().front();
        _report.Line("{}: the box holds {}", ACT, ContainerContents(container));
        for (auto& slot : container)
            if (slot->HasItem()) {
                // Each item is moved by the action its own definition offers. One without an
                // AutoMoveAction stays behind and shows in the second report of the box.
                auto* move = slot->Item()->Definition()->GetActionOfType<AutoMoveAction>();
                if (move) move->Perform(*slot, _player, 1.0f);
            }
        Run(HEADLESS_FRAME_TIME);
        _report.Line("{}: the box holds {} after the player took its items", ACT,
                     ContainerContents(container));
        ::ReportInventory(_inventory, _report, ACT);
    }

    // Returns false without a report line when the item is unknown or has no crafting data, and
    // with one when the manager does not begin.
    bool Craft(int32_t id) {
        ItemDefinition* definition = DataDefinition<ItemDefinition>::GetWithId(id);
        const CraftingData* data = definition ? definition->GetDataOfType<CraftingData>() : nullptr;
        if (!data) return false;
        _report.Line("{}: crafting {} takes {} and {:.1f} s", ACT, definition->Name(),
                     Requirements(data->Blueprint()), data->CraftDuration());
        _crafting->Craft(definition);
        // Asked right after the call, this tells whether the manager took the order, for instance
        // when materials are short.
        if (!_crafting->IsCrafting()) {
            _report.Line("{}: {} cannot be crafted now", ACT, definition->Name());
            return false;
        }
        // Ends with the crafting or at LONGEST_WAIT. Whether the hatchet arrived shows later, when
        // WearDown searches the inventory for it.
        ReportOverlayWhile([this] { return _crafting->IsCrafting(); });
        return true;
    }

    // Changes the held item itself, so the repair bench receives it worn. An item that is absent
    // or has no durability gives false, and PlaySurvival then skips the repair.
    bool WearDown(int32_t id) {
        ItemSlot* slot = FindSlot(id);
        ItemProperty* durability = slot ? ItemUtility::GetPropertyWithId(*slot->Item(), DURABILITY) : nullptr;
        if (!durability) return false;
        durability->SetFloat(WORN);
        _report.Line("{}: the {}'s durability is down to {:.0f}", ACT, slot->Item()->Name(),
                     durability->Float());
        return true;
    }

    // What the repair screen does: the item onto the bench, the materials checked, the repair on the
    // overlay, and the item back.
    bool Repair(RepairStation& bench, int32_t id) {
        ItemSlot* slot = FindSlot(id);
        auto* move = slot ? slot->Item()->Definition()->GetActionOfType<AutoMoveAction>() : nullptr;
        if (!move) return false;
        // Perform is not told where the item should go. PlaySurvival has opened the bench by now,
        // and the lines below check that the item arrived there.
        move->Perform(*slot, _player, 1.0f);
        Run(HEADLESS_FRAME_TIME);
        // Used again after the repair to read the durability, so the item must stay on the bench
        // until then.
        IItem* item = bench.ItemToRepair();
        if (!item || !bench.CanRepairItem()) {
            _report.Line("{}: nothing on the bench to repair", ACT);
            return false;
        }
        const std::vector<CraftRequirement> needed = bench.RepairRequirements();
        _report.Line("{}: on the bench: {}; repairing it takes {}", ACT, item->Name(), Requirements(needed));
        // Every material is checked before the overlay starts: needing 2 and holding 1 ends the
        // repair here, with nothing begun.
        for (const CraftRequirement& entry : needed)
            if (_inventory.GetItemsCount(entry.Item.Id()) < entry.Amount) {
                _report.Line("{}: not enough {} to repair", ACT, ItemName(entry.Item.Id()));
                return false;
            }
        CustomActionManagerUI* overlay = CustomActionManagerUI::Instance();
        if (!overlay) return false;
        // The callback runs frames later, so it asks this reference for the station again and does
        // nothing if that has gone.
        engine::Ref<RepairStation> station(&bench);
        bool repaired = false;
        overlay->StartAction(CustomActionArgs("Repairing <b>" + item->Name() + "</b>...",
                                              bench.RepairDuration(), true,
                                              [this, station, &repaired] {
                                                  // The comma keeps both parts under the one `if`:
                                                  // `repaired` turns true only after RepairItem has
                                                  // been called on a station that still exists.
                                                  if (RepairStation* live = station.Get())
                                                      live->RepairItem(_player), repaired = true;
                                              },
                                              {}));
        // Stops when the callback has run, when the overlay is switched off without it, which
        // counts as a cancelled repair, or at LONGEST_WAIT.
        ReportOverlayWhile([&repaired, overlay] { return !repaired && overlay->Enabled(); });
        // Never left running past this call: its callback knows this frame's locals.
        if (!repaired) overlay->CancelCurrentAction();
        const ItemProperty* durability = ItemUtility::GetPropertyWithId(*item, DURABILITY);
        _report.Line("{}: {}; durability {:.0f}", ACT, repaired ? "repaired" : "the repair was cancelled",
                     durability ? durability->Float() : 0.0f);
        // The item has left its old slot, so it is fetched from the bench's first slot, whether or
        // not the repair went through. `move` comes from the item's definition and serves for the
        // way back too.
        ItemSlot& onBench = (*bench.GetContainers().front())[0];
        if (onBench.HasItem()) move->Perform(onBench, _player, 1.0f);
        Run(HEADLESS_FRAME_TIME);
        ::ReportInventory(_inventory, _report, ACT);
        return repaired;
    }

    void ReportInventory() { ::ReportInventory(_inventory, _report, ACT); }

private:
    void Run(float seconds) { RunSeconds(_runtime, seconds); }
    // RunUntil stops when its condition turns true, so the test is turned round here.
    void RunWhile(const std::function<bool()>& going) {
        RunUntil(_runtime, [&going] { return !going(); }, LONGEST_WAIT);
    }

    // The overlay's text and bar every half second while `going`.
    void ReportOverlayWhile(const std::function<bool()>& going) {
        // Each lookup passes a null on to the next, so without an overlay, bar or label the loop
        // still ticks and prints empty text or 0%.
        const CustomActionManagerUI* overlay = CustomActionManagerUI::Instance();
        engine::Transform* root = overlay ? &overlay->GetTransform() : nullptr;
        engine::Transform* bar = root ? root->Find("Bar") : nullptr;
        engine::Transform* text = root ? root->Find("Description") : nullptr;
        const auto* fill = bar ? bar->GetSceneObject().GetComponent<engine::UiImage>() : nullptr;
        const auto* label = text ? text->GetSceneObject().GetComponent<engine::Text>() : nullptr;
        float next = 0.0f;
        // Counts game time in frames, not real time. The first line comes at once and the next
        // ones near 0.5 s and 1.0 s; `next` grows by a fixed step, so a line printed slightly late
        // does not delay those after it.
        for (float t = 0.0f; t < LONGEST_WAIT && going(); t += HEADLESS_FRAME_TIME) {
            if (t >= next) {
                _report.Line("{}: overlay: \"{}\", bar {:.0f}%", ACT, label ? label->GetText() : "",
                             fill ? fill->FillAmount() * 100.0f : 0.0f);
                next += 0.5f;
            }
            _runtime.Tick(HEADLESS_FRAME_TIME);
        }
    }

    // Returns the first match in container order, or null. HasItem is tested before the id because
    // an empty slot has no item to ask. The slot belongs to its container, and each step searches
    // afresh because items move.
    ItemSlot* FindSlot(int32_t id) const {
        for (IItemContainer* container : _inventory.Containers())
            if (container)
                for (auto& slot : *container)
                    if (slot->HasItem() && slot->Item()->Id() == id) return slot.get();
        return nullptr;
    }

    // Nothing here is owned: the runtime, the report, the player and its components must outlive
    // the driver.
    engine::Runtime& _runtime;
    SampleReport& _report;
    Player& _player;
    IInventory& _inventory;
    IHungerManagerCC* _hunger;
    IThirstManagerCC* _thirst;
    IEnergyManagerCC* _energy;
    IInventoryInspectManagerCC* _inspection;
    ICraftingManagerCC* _crafting;
};

}  // namespace

bool PlaySurvival(engine::Runtime& runtime, SampleReport& report) {
    Player* player = Player::LocalPlayer();
    auto* box = FindFirst<StorageStation>(runtime);
    auto* craftBench = FindFirst<CraftStation>(runtime);
    auto* repairBench = FindFirst<RepairStation>(runtime);
    // Must come before the driver is built, since its constructor dereferences the inventory.
    if (!player || !player->Inventory() || !box || !craftBench || !repairBench) {
        report.Line("{}: the camp has no player with an inventory, storage box, craft bench or repair bench",
                    ACT);
        return false;
    }
    SurvivalDriver driver(runtime, report, *player);
    if (!driver.Ready()) {
        report.Line("{}: the player lacks vitals, inspection or crafting", ACT);
        return false;
    }
    // Given a name so that it lives until the function returns; an unnamed object would be
    // destroyed at once.
    const NoticeBoard board(report, ACT);

    driver.Walk();
    driver.GetHungry();
    // The results of eating and drinking are left out of `played`: missing food is reported and
    // the act goes on.
    driver.UseItem<ConsumeAction>(BEANS);
    driver.ReportVitals("after eating");
    driver.UseItem<ConsumeAction>(WATER);
    driver.ReportVitals("after drinking");

    bool played = driver.Open(*box);
    if (played) {
        driver.TakeEverything(*box);
        driver.Close();
    }
    // The chain stops at the first failure, so nothing is crafted at a bench that did not open.
    // Close runs either way, so no station stays open when the next is tried.
    played = played && driver.Open(*craftBench) && driver.Craft(HATCHET);
    driver.Close();
    driver.ReportInventory();
    // The hatchet is worn down first, while it is still in the inventory where FindSlot can reach
    // it.
    played = played && driver.WearDown(HATCHET) && driver.Open(*repairBench) &&
             driver.Repair(*repairBench, HATCHET);
    driver.Close();
    if (played) driver.UseItem<EquipAction>(HATCHET);
    driver.ReportInventory();
    driver.ReportVitals("at the end of the act");
    return played;
}
