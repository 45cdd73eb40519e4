/*
 * Takes the player's hands through two pickups, a change of hotbar slot and a drop, and reports
 * their state along the way. PlayWieldables opens the camp, finds the hands and the hotbar and
 * gives them to a WieldablesDriver, whose listeners write equip and holster events to the report
 * as they occur. A step starts a change and then lets frames pass, mostly in WaitForTheHands,
 * before the next report reads the result. The waits after the first pickup are gathered in
 * `played`, which decides the outcome together with a check for empty hands.
 */
#include "app/WieldablesRun.h"

#include <string>
#include <vector>

#include "app/CampRun.h"
#include "app/HeadlessAct.h"
#include "app/PlayerReport.h"
#include "character/Character/Player.h"
#include "character/Movement/IMovementControllerCC.h"
#include "engine/Core/Runtime.h"
#include "survival/Interaction/IHoverableInteractable.h"
#include "survival/Inventory/IItemContainer.h"
#include "survival/Inventory/InventoryUtility.h"
#include "survival/Inventory/ItemPickup.h"
#include "survival/Inventory/WieldableItemPickup.h"
#include "survival/Wieldables/Wieldable.h"
#include "survival/Wieldables/WieldableController.h"
#include "survival/Wieldables/WieldableInventory.h"

namespace {

constexpr const char* ACT = "wieldables";
// Has to cover a whole switch, the old tool put away and the new one drawn, since WaitForTheHands
// waits for both in one go.
constexpr float LONGEST_SWITCH = 10.0f;

// A null wieldable and one without a scene object both read "empty hands", so the listeners can
// pass on whatever the event gives them.
std::string NameOf(const IWieldable* wieldable) {
    const engine::SceneObject* object = wieldable ? wieldable->WieldableObject() : nullptr;
    return object ? object->Name() : "empty hands";
}

// There is no default case, so compilers that check switches over enums can point out a state
// added later. The "?" covers a value outside the enum.
const char* StateName(Wieldable::WieldableStateType state) {
    switch (state) {
        case Wieldable::WieldableStateType::Hidden:
            return "hidden";
        case Wieldable::WieldableStateType::Equipping:
            return "equipping";
        case Wieldable::WieldableStateType::Equipped:
            return "equipped";
        case Wieldable::WieldableStateType::Holstering:
            return "holstering";
    }
    return "?";
}

class WieldablesDriver {
public:
    WieldablesDriver(engine::Runtime& runtime, SampleReport& report, Player& player,
                     WieldableController& hands, WieldableInventory& hotbar)
        : _runtime(runtime), _report(report), _player(player), _hands(hands), _hotbar(hotbar) {
        // Builds a listener with a fixed wording. Only the pointer `what` is copied, which is
        // enough because the texts below are literals and live as long as the program.
        auto say = [this](const char* what) {
            return [this, what](IWieldable* wieldable) {
                _report.Line("{}: {} {}", ACT, what, NameOf(wieldable));
            };
        };
        // The destructor removes these by position, so the two orders must stay the same.
        _tokens = {_hands.HolsteringStarted.Add(say("holstering started:")),
                   _hands.HolsteringStopped.Add(say("holstering stopped:")),
                   _hands.EquippingStarted.Add(say("equipping started:")),
                   _hands.EquippingStopped.Add(say("equipping stopped:"))};
    }
    // The listeners hold `this`, so they must be gone before the driver is; otherwise the next
    // event would call into a destroyed object.
    ~WieldablesDriver() {
        _hands.HolsteringStarted.Remove(_tokens[0]);
        _hands.HolsteringStopped.Remove(_tokens[1]);
        _hands.EquippingStarted.Remove(_tokens[2]);
        _hands.EquippingStopped.Remove(_tokens[3]);
    }

    // The controller's None state is taken to mean that no switch is under way.
    bool WaitForTheHands() {
        return RunUntil(
            _runtime, [this] { return _hands.State() == WieldableControllerState::None; }, LONGEST_SWITCH);
    }

    // The hands, the selection, every wieldable's state and the speed factor they leave the player.
    void Report(const char* moment) {
        std::string states;
        engine::SceneObject& parent = _hands.WieldableParent()->GetSceneObject();
        // Goes through all children of the hands' parent, so wieldables that are put away are
        // listed as well; children without a Wieldable are passed over.
        for (size_t i = 0; i < parent.ChildCount(); ++i)
            if (auto* wieldable = parent.ChildAt(i)->GetComponent<Wieldable>())
                states += (states.empty() ? "" : ", ") + parent.ChildAt(i)->Name() + " " +
                          StateName(wieldable->State());
        // The factor is the modified value divided by its base: 3 on a base of 4 prints 0.750.
        // Without a movement controller it stays at 1.
        IMovementControllerCC* movement = nullptr;
        float factor = 1.0f;
        if (_player.TryGetCC(movement))
            factor = movement->SpeedModifier().EvaluateValue() / movement->SpeedModifier().BaseValue();
        _report.Line("{}: {}: in the hands {}, slot {} selected; {}; speed factor {:.3f}", ACT, moment,
                     NameOf(_hands.ActiveWieldable()), _hotbar.SelectedIndex(), states, factor);
    }

    // Empty slots print as "-", which keeps each item at its place in the row, as in "Hatchet | -
    // | -".
    void ReportHolster() {
        std::string slots;
        if (const IItemContainer* holster = _hotbar.Holster())
            for (const auto& slot : *holster)
                slots += (slots.empty() ? "" : " | ") +
                         (slot->HasItem() ? slot->Item()->Name() : std::string("-"));
        _report.Line("{}: Holster: {}", ACT, slots);
    }

    // Finds the pickup by its object's name; if several share it, the last one found is used. No
    // frames pass here, so the caller must wait before it reads the hands.
    bool PickUp(const std::string& name) {
        engine::SceneObject* found = nullptr;
        for (ItemPickup* pickup : _runtime.FindObjectsOfType<WieldableItemPickup>())
            if (pickup->GetSceneObject().Name() == name) found = &pickup->GetSceneObject();
        auto* interactable = found ? found->GetComponent<IHoverableInteractable>() : nullptr;
        if (!interactable) {
            _report.Line("{}: there is no '{}' in the camp", ACT, name);
            return false;
        }
        _report.Line("{}: picking up the {}", ACT, name);
        interactable->OnInteract(_player);
        return true;
    }

private:
    engine::Runtime& _runtime;
    SampleReport& _report;
    Player& _player;
    WieldableController& _hands;
    WieldableInventory& _hotbar;
    std::vector<engine::EventToken> _tokens;
};

}  // namespace

bool PlayWieldables(engine::Runtime& runtime, SampleReport& report) {
    if (!OpenSceneForAct(runtime, report, ACT, CAMP_SCENE)) return false;
    // Gives the newly opened scene two frames before the player is looked up.
    for (int f = 0; f < 2; ++f) runtime.Tick(HEADLESS_FRAME_TIME);
    Player* player = Player::LocalPlayer();
    // The driver needs the concrete classes for their events and slots. The cast gives null for
    // another implementation, which the check below handles like a missing component.
    auto* hands =
        player ? dynamic_cast<WieldableController*>(player->GetCC<IWieldableControllerCC>()) : nullptr;
    auto* hotbar = player ? dynamic_cast<WieldableInventory*>(player->GetCC<IWieldableInventory>()) : nullptr;
    if (!hands || !hotbar || !hotbar->Holster()) {
        report.Line("{}: the player has no wieldables controller or hotbar with a holster", ACT);
        return false;
    }
    const NoticeBoard board(report, ACT);
    WieldablesDriver driver(runtime, report, *player, *hands, *hotbar);
    // Lets a switch that began with the scene finish, so its events do not mix with those of the
    // first pickup.
    driver.WaitForTheHands();
    driver.ReportHolster();
    driver.Report("at the start");

    if (!driver.PickUp("Hatchet by the Woodpile")) return false;
    driver.ReportHolster();
    bool played = driver.WaitForTheHands();
    driver.Report("the picked-up hatchet selected");
    // Noted now because the next pickup moves the selection; it is the way back to the hatchet
    // later.
    const int hatchetSlot = hotbar->SelectedIndex();

    if (!driver.PickUp("Sledgehammer by the Woodpile")) return false;
    driver.ReportHolster();
    // A fixed short time instead of a full wait, so this report can catch the switch partway.
    RunSeconds(runtime, 0.6f);
    driver.Report("switching to the sledgehammer");
    // The wait stands to the left of && so that it runs even after an earlier one failed. The
    // other way round it would be skipped, and the next report would read hands still in motion.
    played = driver.WaitForTheHands() && played;
    driver.Report("the sledgehammer in the hands");

    report.Line("{}: selecting slot {} again", ACT, hatchetSlot);
    hotbar->SelectAtIndex(hatchetSlot);
    played = driver.WaitForTheHands() && played;
    driver.Report("back to the hatchet");

    report.Line("{}: dropping the hatchet", ACT);
    hotbar->DropWieldable();
    played = driver.WaitForTheHands() && played;
    RunSeconds(runtime, 0.5f);
    driver.ReportHolster();
    driver.Report("after the drop");
    // Waits that all ended well are not enough: a tool still in the hands after the drop also
    // fails the act.
    return played && hands->ActiveWieldable() == nullptr;
}
