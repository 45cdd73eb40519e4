/*
 * Walks the player in a straight line along +Z through a row of hazards and on to a campfire and a
 * berry bush, reporting health and state at each stop. PlayHazards gathers the scene's parts and
 * gives up unless it has them all, then attaches listeners that count hits and report landings
 * while the Walk helper advances the frames. Walk also holds the frame budget that its walks and
 * waits share. The stops must lie in rising Z, since the walk only goes forward. The cooking and
 * the regrowth speed the clock up and set it back to 1 afterwards, and the listeners come off
 * before the function returns because they refer to its locals.
 */
#include "app/HazardsRun.h"

#include <memory>
#include <string>

#include "app/HeadlessAct.h"
#include "character/Character/Player.h"
#include "character/Damage/DamageTracker.h"
#include "character/Hazards/Explosion.h"
#include "character/Hazards/Fire.h"
#include "character/Hazards/HealthEffectorVolume.h"
#include "character/Movement/IMotorCC.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchControls.h"
#include "survival/Consumables/ConsumableManager.h"
#include "survival/Cooking/CookingStation.h"
#include "survival/Interaction/IHoverableInteractable.h"
#include "survival/Inventory/FuelData.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemUtility.h"
#include "survival/Vessik/World/TimeManager.h"
#include "survival/Vessik/World/World.h"
#include "survival/Vitals/IHungerManagerCC.h"
#include "survival/Vitals/IThirstManagerCC.h"

using engine::TouchControls;

namespace {

constexpr const char* ACT = "hazards";
// The shipped kinds the walk hands the player and the campfire.
constexpr int32_t RAW_MEAT = 20, KINDLING = 22;
// Bounds a single call of Walk::To, not the whole run, so a player held up by something cannot
// keep a leg going forever.
constexpr int MAX_WALK_FRAMES = 900;
// How much faster the clock runs while the meat cooks (a game minute in about 0.02 s at the scene's
// day of 1000 s) and while the bush grows back (a game hour in about 0.04 s).
constexpr float COOKING_TIME_SPEED = 30.0f;
constexpr float RESPAWN_TIME_SPEED = 1000.0f;

// Whoever lit the fire and the canister: the run itself, so the hits they deal are reported to
// someone.
class Prankster final : public engine::Behaviour, public IDamageSource {
public:
    std::string SourceName() const override { return "the prankster"; }
};

// Steers the player and counts frames against one budget for the whole act. Once the budget is
// spent, later walks and waits return at once, and the act runs on to its end with the world
// standing nearly still.
class Walk {
public:
    Walk(engine::Runtime& runtime, int maxFrames) : _runtime(runtime), _maxFrames(maxFrames) {}
    // A negative limit means no limit, while 0 lets no walk or wait run a frame.
    bool More() const { return _maxFrames < 0 || _frames < _maxFrames; }
    // Counts the frame but does not test the budget; callers that must respect it ask More first.
    void Tick() {
        _runtime.Tick(HEADLESS_FRAME_TIME);
        ++_frames;
    }
    void Wait(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: a quotient of 24.9999 gives 25
        // frames, where plain truncation would give 24.
        for (int f = 0; f < static_cast<int>(seconds / HEADLESS_FRAME_TIME + 0.5f) && More(); ++f) Tick();
    }
    // Walks straight ahead (+Z) until the body reaches `z`.
    void To(const engine::Transform& body, float z) {
        // Ends on arrival, at the frame cap or when the budget is spent. A body already at or past
        // the mark does not move, so a smaller z never brings it back.
        for (int f = 0; f < MAX_WALK_FRAMES && More() && body.Position().z < z; ++f) {
            TouchControls::SetAxis(engine::Input::VERTICAL, 1.0f);
            Tick();
        }
        // Lets go of the stick however the loop ended; otherwise the player would keep walking
        // through the waits that follow.
        TouchControls::ReleaseAll();
    }

private:
    engine::Runtime& _runtime;
    int _maxFrames;
    int _frames = 0;
};

// Lists the filled slots of the station's first container, separated by commas. A stack of 2 whose
// cooked property is 0.35 reads as 2 x its name, then (35% cooked); an item without that property
// gets no percentage.
std::string PanContents(CookingStation& station, int32_t cookedAmount) {
    std::string text;
    for (const auto& slot : *station.GetContainers()[0]) {
        if (!slot->HasItem()) continue;
        const ItemProperty* cooked = ItemUtility::GetPropertyWithId(*slot->Item(), cookedAmount);
        text += fmt::format("{}{} x {}{}", text.empty() ? "" : ", ", slot->Item()->StackCount(), slot->Item()->Name(),
                            cooked ? fmt::format(" ({:.0f}% cooked)", cooked->Float() * 100.0f) : "");
    }
    return text.empty() ? "empty" : text;
}

}  // namespace

// Returns false only when the scene cannot be opened or lacks a part. A run cut short by maxFrames
// still returns true and still writes the later lines, with the state reached by then.
bool PlayHazards(engine::Runtime& runtime, SampleReport& report, int maxFrames) {
    if (!OpenSceneForAct(runtime, report, ACT, HAZARDS_SCENE)) return false;
    // These two frames go straight to the runtime and so do not count against maxFrames.
    for (int f = 0; f < 2; ++f) runtime.Tick(HEADLESS_FRAME_TIME);
    Player* player = Player::LocalPlayer();
    IHealthManager* health = player ? player->HealthManager() : nullptr;
    IMotorCC* motor = player ? player->GetCC<IMotorCC>() : nullptr;
    IInventory* inventory = player ? player->Inventory() : nullptr;
    Fire* fire = FindFirst<Fire>(runtime);
    Explosion* blast = FindFirst<Explosion>(runtime);
    CookingStation* campfire = FindFirst<CookingStation>(runtime);
    ConsumableManager* bushes = FindFirst<ConsumableManager>(runtime);
    TimeManager* clock = FindFirst<TimeManager>(runtime);
    // The list of bushes is checked for entries here because its front element is taken further
    // down without another test.
    if (!health || !motor || !inventory || !fire || !blast || !campfire || !bushes || !clock ||
        bushes->Consumables().empty()) {
        report.Line("{}: the scene lacks the player, the fire, the blast, the campfire, the bushes or the clock", ACT);
        return false;
    }
    const engine::Transform& body = player->GetTransform();
    Walk walk(runtime, maxFrames);
    // Passed to both Detonate calls as the source, which is what ties the fire's and the
    // canister's hits to the listener below.
    auto* prankster = engine::SceneObject::Create("Prankster")->AddComponent<Prankster>();
    DamageTracker::RegisterSource(prankster);
    int hits = 0;
    const engine::EventToken dealt = DamageTracker::AddListener(
        prankster, [&hits](IDamageReceiver&, DamageResult, float, const DamageArgs&) { ++hits; });
    int fireTicks = 0;
    // Sorts the damage by type: fire ticks are only counted, for the line after the fire, while
    // fall damage is reported as it happens.
    const engine::EventToken hurt = health->DamageReceived.Add([&](float damage, const DamageArgs& args) {
        if (args.DamageType == DamageType::Fire) ++fireTicks;
        if (args.DamageType == DamageType::Gravity)
            report.Line("{}: the landing hurts: {:.1f} health", ACT, damage);
    });
    const engine::EventToken landed = motor->FallImpact.Add(
        [&](float speed) { report.Line("{}: landed at {:.1f} m/s", ACT, speed); });
    report.Line("{}: the player stands on the ledge, {:.1f} m up, health {:.0f}", ACT, body.Position().y, health->Health());

    // Off the ledge.
    walk.To(body, 3.0f);
    walk.Wait(0.5f);
    report.Line("{}: health after the drop {:.1f}", ACT, health->Health());

    // Through the fire: it is lit as the player comes near, and the player stands in it a while.
    const float fireZ = fire->GetTransform().Position().z;
    walk.To(body, fireZ - 2.5f);
    fire->Detonate(prankster);
    report.Line("{}: the fire on the path flares up", ACT);
    walk.To(body, fireZ);
    walk.Wait(2.2f);
    walk.To(body, fireZ + 2.0f);
    report.Line("{}: the fire's ticks: {}, health {:.1f}", ACT, fireTicks, health->Health());

    // A rest in the warm spring.
    const float before = health->Health();
    walk.To(body, 11.0f);
    // The gain reported next is measured from the health on leaving the fire, so it covers the
    // walk here as well as these three seconds.
    walk.Wait(3.0f);
    report.Line("{}: the warm spring heals {:.1f}, health {:.1f}", ACT, health->Health() - before, health->Health());

    // Past the canister, which goes off beside the path.
    const glm::vec3 blastAt = blast->GetTransform().Position();
    walk.To(body, blastAt.z);
    const float beforeBlast = health->Health();
    // Asked for before the blast, while the player still stands where it will be hit; the frame
    // that follows may move the body.
    const glm::vec3 push = blast->CharacterPushAt(body.Position());
    blast->Detonate(prankster);
    // Gives the blast one frame before the health is read again. This frame runs even when the
    // budget is spent.
    walk.Tick();
    report.Line("{}: the canister explodes {:.1f} m away: {:.1f} health, a push of {:.0f} towards ({:.2f}, {:.2f}, {:.2f})",
                ACT, glm::distance(blastAt, body.Position()), beforeBlast - health->Health(), glm::length(push),
                push.x, push.y, push.z);

    // At the campfire.
    walk.To(body, campfire->GetTransform().Position().z - 2.0f);
    walk.Wait(0.5f);
    inventory->AddItems(RAW_MEAT, 2);
    inventory->AddItems(KINDLING, 3);
    report.Line("{}: at the campfire with {} raw meat and {} kindling", ACT, inventory->GetItemsCount(RAW_MEAT),
                inventory->GetItemsCount(KINDLING));
    // The fire does not light at once: the call returns the delay, and the wait adds 0.1 s to it
    // so that the state is read after the lighting is due.
    const float delay = campfire->QueueStartCooking();
    walk.Wait(delay + 0.1f);
    report.Line("{}: the campfire {} after {:.1f} s", ACT, campfire->IsCookingActive() ? "is lit" : "did not light", delay);
    const ItemDefinition* kindling = ItemDefinition::GetWithId(KINDLING);
    const FuelData* fuel = kindling ? kindling->GetDataOfType<FuelData>() : nullptr;
    // The piece is taken from the inventory inside the condition, so fuel is added only for
    // kindling that was really removed. Testing fuel first keeps the kindling when it has no fuel
    // data. Two of the three pieces are burnt at most.
    for (int i = 0; i < 2 && fuel && inventory->RemoveItems(KINDLING, 1) == 1; ++i) {
        const int minutes = fuel->FuelEfficiency();
        campfire->AddFuel(minutes);
        report.Line("{}: a kindling on the fire gives {} minutes; fuel left {} minutes", ACT, minutes,
                    campfire->CookingTimeLeft());
    }
    // The meat goes into the pan as a new stack of 2, and only if both pieces left the inventory,
    // so none is duplicated.
    if (ItemDefinition* meat = ItemDefinition::GetWithId(RAW_MEAT); meat && inventory->RemoveItems(RAW_MEAT, 2) == 2)
        campfire->GetContainers()[0]->AddItem(std::make_shared<Item>(meat, 2));
    const int32_t cookedAmount = campfire->CookedAmountProperty().Id();
    report.Line("{}: on the fire: {}", ACT, PanContents(*campfire, cookedAmount));

    // Cooking over game minutes, the clock sped up.
    clock->timeSpeed = COOKING_TIME_SPEED;
    int lastReport = World::Time().TotalMinutes();
    // Reports at most once per 10 game minutes, however often the station updates: with the last
    // line at minute 1000, an update at 1009 is dropped, and one at 1010 is printed and becomes
    // the new mark.
    const engine::EventToken cooking = campfire->CookingUpdated.Add([&] {
        const int now = World::Time().TotalMinutes();
        if (now - lastReport < 10) return;
        lastReport = now;
        report.Line("{}: {:02}:{:02} cooking: {}; fuel left {} minutes", ACT, World::Time().Hour(), World::Time().Minute(),
                    PanContents(*campfire, cookedAmount), campfire->CookingTimeLeft());
    });
    // Runs until the first slot can cook no more, with 600 frames as the limit.
    for (int f = 0; f < 600 && walk.More() && campfire->CookingSlots()[0].CanCook(); ++f) walk.Tick();
    campfire->CookingUpdated.Remove(cooking);
    report.Line("{}: done: {}; fuel left {} minutes", ACT, PanContents(*campfire, cookedAmount), campfire->CookingTimeLeft());
    // Back to normal speed before the fire is put out, so that wait does not race through game
    // time.
    clock->timeSpeed = 1.0f;
    walk.Wait(campfire->QueueStopCooking() + 0.1f);
    report.Line("{}: the campfire is {}", ACT, campfire->IsCookingActive() ? "still burning" : "out");

    // A handful of berries.
    IHungerManagerCC* hunger = player->GetCC<IHungerManagerCC>();
    IThirstManagerCC* thirst = player->GetCC<IThirstManagerCC>();
    // Without both managers the berries are left out, and the closing lines are still written.
    if (hunger && thirst) {
        // The day's walk has left the player hungry and thirsty.
        hunger->SetHunger(40.0f);
        thirst->SetThirst(60.0f);
        IHoverableInteractable* bush = bushes->Consumables().front().Get();
        report.Line("{}: '{}' ({}); hunger {:.0f}, thirst {:.0f}", ACT, bush->Title(), bush->Description(),
                    hunger->Hunger(), thirst->Thirst());
        bush->OnInteract(*player);
        // The hour of eating, subtracted from the later total: eaten at hour 30 and back at hour
        // 54 is reported as 24 game hours.
        const int hidden = World::Time().TotalHours();
        report.Line("{}: ate from the bush: hunger {:.0f}, thirst {:.0f}; the bush is {}", ACT, hunger->Hunger(),
                    thirst->Thirst(), bush->GetSceneObject().ActiveSelf() ? "still there" : "bare");
        clock->timeSpeed = RESPAWN_TIME_SPEED;
        // An eaten bush is switched off rather than destroyed, so its active flag tells when it is
        // back. The loop gives up after 1200 frames and the line below then says it is still bare.
        for (int f = 0; f < 1200 && walk.More() && !bush->GetSceneObject().ActiveSelf(); ++f) walk.Tick();
        clock->timeSpeed = 1.0f;
        report.Line("{}: the bush {} after {} game hours; day {}, {:02}:{:02}", ACT,
                    bush->GetSceneObject().ActiveSelf() ? "has grown back" : "is still bare",
                    World::Time().TotalHours() - hidden, World::Time().Day(), World::Time().Hour(), World::Time().Minute());
    }
    // The callbacks hold references to hits, fireTicks and the report, so all of them must be
    // detached before this function returns.
    DamageTracker::RemoveListener(prankster, dealt);
    DamageTracker::UnregisterSource(prankster);
    report.Line("{}: {} hits of the fire and the canister reached the player", ACT, hits);
    health->DamageReceived.Remove(hurt);
    motor->FallImpact.Remove(landed);
    report.Line("{}: health at the end {:.1f}", ACT, health->Health());
    return true;
}
